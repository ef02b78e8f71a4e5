#pragma once

// TextMotionGroup: the group beside the text tab's insertion buttons: how
// the text moves over the frames it goes into (still, travel, scroll left,
// right, up or down), the frames a moving text is set up and played over,
// and the play button that shows the motion frame by frame in the text
// preview (and so in the unit view) until it is pressed again.

#include "app/control_table.h"
#include "text/text_motion.h"

#include <QObject>

#include <optional>

class QComboBox;
class QLineEdit;
class QTimer;

namespace frameloom {

class BevelPanel;
class OutputColumn;
class PictureButton;
class Workspace;
struct FrameRangeAnswer;
struct FrameRangeRequest;
struct MotionStep;

class TextMotionGroup : public QObject {
    Q_OBJECT
public:
    TextMotionGroup(BevelPanel* commands, Workspace& work, ControlBuilder& build);
    // The column whose current frame playback moves; connects the controls.
    // Once, after start-up.
    void Connect(OutputColumn& output);

    [[nodiscard]] TextMotionKind Kind() const;
    void SelectFirstItem();

    // The motion's frames, 1-based and inclusive: the two fields, an empty
    // one standing for the first or the last frame, within the sequence.
    // Empty (last < first) when they hold no such frames.
    struct FrameRun {
        int first = 1;
        int last = 0;
        [[nodiscard]] bool IsEmpty() const { return last < first; }
        [[nodiscard]] int Count() const { return IsEmpty() ? 0 : last - first + 1; }
    };
    [[nodiscard]] FrameRun Frames() const;
    // The current frame's place in the run; none for a still text or a frame
    // outside the run.
    [[nodiscard]] std::optional<MotionStep> StepOfCurrentFrame() const;
    // The frame-range question of a moving text proposes its frames, and the
    // frames chosen there become its frames (all frames: the empty fields).
    void ProposeFrames(FrameRangeRequest& request) const;
    void TakeFrames(const FrameRangeAnswer& answer);
    // The empty fields show what they stand for: 1 and the frame count.
    void ShowFrameCount(int count);

    // Playback of the run at the preview's rate of a movie, from its first
    // frame again after its last. Play with no run (or no frames) does
    // nothing; Stop when nothing plays only unlatches the button.
    void Play();
    void Stop();
    [[nodiscard]] bool Plays() const;
    void Tick();
    void SetPlayEnabled(bool on);

signals:
    // The kind or the frames changed: the preview is drawn anew.
    void motionChanged();

private:
    Workspace& work_;
    OutputColumn* output_ = nullptr;
    QComboBox* list_;
    QLineEdit* startField_;
    QLineEdit* endField_;
    PictureButton* playButton_;
    QTimer* timer_;
};

}  // namespace frameloom
