#pragma once

// SourcePage: the source tab's navigation strip under the viewer: the frame
// slider, the frame-number field with its spinner, play, stop, back and next,
// and the zoom list. It shows the frames of the source list in the
// SourceViewer, at the zoom each source keeps, and lets the crop group follow
// every frame and zoom change.

#include "app/control_table.h"

#include <QObject>
#include <QSize>

class QComboBox;
class QLineEdit;
class QSlider;
class QTimer;

namespace frameloom {

class BevelPanel;
class CommandBar;
class CropGroup;
class PictureButton;
class SourceViewer;
class UpDown;
class Workspace;

class SourcePage : public QObject {
    Q_OBJECT
public:
    SourcePage(BevelPanel* page, Workspace& work, SourceViewer& viewer, ControlBuilder& build);
    // The command bar that names the shown file, the crop group that follows
    // the viewer; connects the strip. Once, after start-up.
    void Connect(CommandBar& commands, CropGroup& crop);

    // The slider's and spinner's range 1..max.
    void SetRange(int max);
    // Moves to frame n (1-based); the field's change handler shows it.
    void GoToFrame(int n);
    // Shows the frame the number field names (its change handler).
    void ShowFrame();
    [[nodiscard]] int SliderPosition() const;
    // The number in the frame field (0 when it holds none).
    [[nodiscard]] int FieldFrame() const;
    // The zoom list: its text, its number (100 when the entry is not a
    // positive number), the entry nearest to zoom, a change of zoom. With
    // "Fit" chosen, the text and the number are the zoom at which the shown
    // picture fills the viewing area.
    [[nodiscard]] QString ZoomText() const;
    [[nodiscard]] int SelectedZoom() const;
    void SelectZoomNearest(int zoom);
    void ZoomChanged(bool byUser);
    // Start-up: the zoom list at its usual entry.
    void SelectStartZoom();
    // Appends the "Fit" entry (caption: its text in the message file).
    void AddFitEntry(const QString& caption);
    // The largest whole percent at which a picture of size fits the viewing
    // area (1 at least).
    [[nodiscard]] int FitZoomFor(const QSize& picture) const;
    // The zoom a newly added picture starts at: the fitting one when it is
    // larger than the viewing area (and the list has "Fit"), else the list's.
    [[nodiscard]] int StartZoomFor(const QSize& picture) const;

    // Playback of a clip's frames at the clip's rate.
    void Play();
    void Stop();
    void Back();
    void Next();
    void PlaybackTick();
    [[nodiscard]] bool IsPlaying() const;
    void SetPlayInterval(int milliseconds);
    // The playback command group.
    void SetPlaybackEnabled(bool on);

    // The frame field's rules, when a key is released in it and when it is
    // left, and a click of its spinner.
    void FrameFieldKeyUp();
    void FrameFieldLeft();
    void Spin(bool up);

private:
    void displayFrame(bool fromZoomList);
    void selectZoomItem(const QString& text);
    [[nodiscard]] int fitIndex() const;
    [[nodiscard]] bool fitChosen() const;
    void sliderMoved();

    Workspace& work_;
    SourceViewer& viewer_;
    CommandBar* commands_ = nullptr;
    CropGroup* crop_ = nullptr;
    QLineEdit* frameField_;
    UpDown* frameSpinner_;
    QSlider* frameSlider_;
    PictureButton* backButton_;
    PictureButton* playButton_;
    PictureButton* stopButton_;
    PictureButton* nextButton_;
    QComboBox* zoomList_;
    QTimer* playTimer_;
};

}  // namespace frameloom
