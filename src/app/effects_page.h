#pragma once

// EffectsPage: the effect tab. Its upper page chooses an effect (with its
// strength where the effect takes one), a dithering and a colour or grey
// reduction, and previews them live on the current frame: the frame as
// generated above, what the unit will show below. Its command panel applies
// the choices to every frame of the current sequence from their generated
// originals, onto one shared palette, and takes the last change back.

#include "app/control_table.h"
#include "effects/apply_to_all.h"
#include "effects/shared_palette.h"
#include "output/frame_size.h"

#include <QObject>

class QComboBox;
class QLabel;
class QSlider;

namespace frameloom {

class BevelPanel;
class OutputColumn;
class OutputPlayer;
class PictureButton;
class PictureView;
class Workspace;

class EffectsPage : public QObject {
    Q_OBJECT
public:
    EffectsPage(BevelPanel* page, BevelPanel* commands, Workspace& work, ControlBuilder& build);
    // The output it previews and follows; connects its controls. Once, after start-up.
    void Connect(OutputColumn& output, OutputPlayer& player);

    // Both previews drawn anew for the current frame (the tab switch, the
    // end of playback, a change of choice).
    void RefreshPreview();
    // The previews' picture before any frame exists.
    void ShowBlankPreviews(const QImage& blank);
    // Every list at its first item, as at start-up.
    void SelectFirstChoices();
    // The strength slider is shown for the effects that take a strength.
    void ShowStrengthForEffect();
    // The apply command group (with the hidden decide button) and undo.
    void SetApplyEnabled(bool on);
    void SetUndoEnabled(bool on);

    // How the last apply ended, and the palette it mapped the frames onto.
    [[nodiscard]] const ApplyOutcome& LastApply() const { return lastApply_; }
    [[nodiscard]] const SharedPalette& LastPalette() const { return sharedPalette_; }

    // The apply button: the chosen effect onto every frame of the sequence.
    void ApplyToAll();

private:
    [[nodiscard]] EffectChoice currentChoice() const;
    // fromList: the user chose another effect (the slider starts at 0);
    // otherwise an apply ended and the slider keeps its position.
    void effectChanged(bool fromList);
    void followSize(FrameSize size);
    void resetChoices();
    void showStrengthValue();

    Workspace& work_;
    OutputColumn* output_ = nullptr;
    QComboBox* effectList_;
    QSlider* strengthSlider_;
    QLabel* strengthValue_;
    QComboBox* ditherList_;
    QComboBox* reductionList_;
    PictureView* generatedPreview_;
    PictureView* reducedPreview_;
    PictureButton* applyButton_;
    PictureButton* undoButton_;
    PictureButton* decideButton_;
    SharedPalette sharedPalette_{};
    ApplyOutcome lastApply_;
};

}  // namespace frameloom
