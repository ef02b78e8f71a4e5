#pragma once

// CreateGroup: the creation group of the source tab's command panel: how
// many frames to create (with the mode's frame limit beside it), the pattern
// that carries the crop from the start to the end rectangle, and the create
// button, which cuts a batch of frames from the sources into the current
// sequence. The frames come from FrameGenerator, the code frameloom-cli make
// runs too.

#include "app/control_table.h"
#include "generate/create_frames.h"
#include "output/work_mode.h"

#include <QObject>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace frameloom {

class BevelPanel;
class CropGroup;
class OutputColumn;
class PictureButton;
class RandomSource;
class SizeSelector;
class UpDown;
class Workspace;

class CreateGroup : public QObject {
    Q_OBJECT
public:
    CreateGroup(BevelPanel* commands, Workspace& work, ControlBuilder& build);
    ~CreateGroup() override;
    // The rectangles it cuts and the output it fills; connects its controls.
    // Once, after start-up.
    void Connect(CropGroup& crop, OutputColumn& output, SizeSelector& sizes);

    // The create button: takes unmarked rectangles as they stand, then one batch.
    void Create();
    // Cuts, generates and inserts one batch into the current sequence; false
    // when refused (frame limit, cancelled position, nothing to cut) or
    // cancelled in its progress; *cancelled tells the last, which changes
    // nothing at all (no frames, the same history).
    bool Generate(bool* cancelled = nullptr);

    // Sets the work mode together with the frames-to-create rules of the new
    // mode. The field's own handler runs on every change of its text and reads
    // the mode, so the order of the steps is the mode's.
    void SwitchMode(WorkMode mode);
    // The frame limit shown and kept; frames 0 takes fallback (or limit when
    // fallback is 0).
    void SetFrameLimit(int limit, int frames, int fallback);
    void ShowFrameLimit(bool shown);
    // The field's number for the crop editor (0 when it holds none), and the
    // spinner's.
    [[nodiscard]] int FramesToCreate() const;
    [[nodiscard]] int SpinnerPosition() const;
    void SetCreateEnabled(bool on);
    // The first pattern (at start-up and back at no mode).
    void SelectFirstPattern();
    // The dissolve's random numbers (seeded from the whole-second clock at
    // start); tests install a seeded one.
    void SetDissolveRandom(std::unique_ptr<RandomSource> random);

    // The field's rules, when a key is released in it and when it is left.
    void FieldKeyUp();
    void FieldLeft();

private:
    void fieldChanged();
    // Where a batch goes: before or after the current frame, as the user
    // says when the sequence holds frames (not in link mode).
    [[nodiscard]] CreatePlace insertPlace() const;
    // One phase of a batch under the progress window.
    bool withProgress(const std::function<bool(TaskProgress*)>& phase) const;
    // The output after a batch: its range, the frame to show, the refresh.
    void showCreatedFrames(const OutputSequence& target);

    Workspace& work_;
    CropGroup* crop_ = nullptr;
    OutputColumn* output_ = nullptr;
    SizeSelector* sizes_ = nullptr;
    std::unique_ptr<RandomSource> dissolveRandom_;
    QLineEdit* framesField_;
    UpDown* framesSpinner_;
    QLabel* limitLabel_;
    QLabel* patternLabel_;
    QComboBox* patternList_;
    PictureButton* createButton_;
};

}  // namespace frameloom
