#pragma once

// OutputPlayer: the play, stop, back, next and repeat buttons under the
// frame panel and the timer of the output preview. Play latches its button
// and steps the current sequence at the mode's rate (repeat latched: from
// the start again at its end); back and next step one frame.

#include "app/control_table.h"
#include "output/output_playback.h"

#include <QObject>

class QTimer;

namespace frameloom {

class OutputColumn;
class PictureButton;
class Workspace;

class OutputPlayer : public QObject {
    Q_OBJECT
public:
    OutputPlayer(QWidget* window, Workspace& work, ControlBuilder& build);
    // The column whose slider it moves; connects its controls. Once, after start-up.
    void Connect(OutputColumn& column);

    void Play();
    // Stops a playing preview; the previews and controls are brought up to
    // date even when nothing played (every mode change stops the preview).
    void Stop();
    void Back();
    void Next();
    // One tick of the timer.
    void Tick();

    // The play button's latch: the preview plays.
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool PlayEnabled() const;
    // The preview command group; disabling also unlatches play and repeat.
    void SetEnabled(bool on);

signals:
    // Playback ended (stop, or the last frame without repeat).
    void playbackEnded();

private:
    void showPlaybackFrame();
    void endPlayback();

    Workspace& work_;
    OutputColumn* column_ = nullptr;
    OutputPlayback playback_;
    PictureButton* playButton_;
    PictureButton* stopButton_;
    PictureButton* backButton_;
    PictureButton* nextButton_;
    PictureButton* repeatButton_;
    QTimer* timer_;
};

}  // namespace frameloom
