/*
 * Steps the output preview by handing the play, step and tick requests to playback_, which moves
 * the current frame of the shared output sequences. showPlaybackFrame then carries that frame to
 * the column's slider, whose change handler shows it. Connect must run first: until then column_
 * is null and the timer has no receiver. Stop, and a tick that reports the end, both finish in
 * endPlayback.
 */
#include "app/output_player.h"

#include "app/output_column.h"
#include "app/workspace.h"
#include "appcore/messages.h"
#include "ui/picture_button.h"

#include <QTimer>

namespace frameloom {

OutputPlayer::OutputPlayer(QWidget* window, Workspace& work, ControlBuilder& build)
    : work_(work), playback_(work.outputSequences)
{
    const ButtonStyle latch{ClickLatch::Toggles, true, CaptionShift::DownOrPressed, Qt::black};
    const ButtonStyle step{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, Qt::black};
    playButton_ = build.Button(window, "abbOutPrePlay", QRect(526, 444, 50, 50), latch);
    stopButton_ = build.Button(window, "abbOutPreStop", QRect(586, 444, 50, 50), step);
    backButton_ = build.Button(window, "abbOutPreBack", QRect(650, 464, 27, 27), step);
    nextButton_ = build.Button(window, "abbOutPreNext", QRect(686, 464, 27, 27), step);
    repeatButton_ = build.Button(window, "abbOutPreRep", QRect(722, 464, 27, 27), latch);
    timer_ = build.Name(new QTimer(window), "TimerOutPre");
}

void OutputPlayer::Connect(OutputColumn& column)
{
    column_ = &column;
    connect(timer_, &QTimer::timeout, this, &OutputPlayer::Tick);
    timer_->stop();
}

bool OutputPlayer::IsPlaying() const
{
    return playButton_->isChecked();
}

bool OutputPlayer::PlayEnabled() const
{
    return playButton_->isEnabled();
}

void OutputPlayer::SetEnabled(bool on)
{
    for (CommandId id : {CommandId::Stop, CommandId::Play, CommandId::OutputBack, CommandId::OutputNext})
        work_.SetCommandEnabled(id, on);
    for (PictureButton* button : {stopButton_, playButton_, backButton_, nextButton_, repeatButton_})
        button->setEnabled(on);
    if (!on) {
        playButton_->setChecked(false);
        repeatButton_->setChecked(false);
    }
}

void OutputPlayer::showPlaybackFrame()
{
    // With the slider at 3 and the current frame at 4, the slider moves to 4; when they already
    // agree nothing is redrawn.
    if (column_->SliderPosition() != work_.CurrentFrame())
        column_->SetCurrentFrame(work_.CurrentFrame());
}

void OutputPlayer::endPlayback()
{
    // Both callers unlatch the play button beforehand, so IsPlaying is already false for listeners
    // and for the refreshes below.
    emit playbackEnded();
    work_.RefreshControls(kRefreshOutputPlayback);
    work_.RefreshControls(kRefreshSourcesChanged);
    work_.RefreshControls(kRefreshSourcePlayback);
}

void OutputPlayer::Play()
{
    RunGuarded(work_.Modal(), work_.catalog, [this] {
        playButton_->setChecked(true);
        playback_.Play(work_.workMode);
        timer_->setInterval(playback_.Interval());
        timer_->start();
        showPlaybackFrame();
        work_.RefreshControls(kRefreshOutputPlayback);
    });
}

void OutputPlayer::Stop()
{
    // Either sign is enough: SetEnabled(false) unlatches the button without stopping playback_ or
    // the timer, so the latch alone would miss a running preview.
    if (playButton_->isChecked() || playback_.IsPlaying()) {
        playback_.Stop();
        timer_->stop();
        playButton_->setChecked(false);
    }
    endPlayback();
}

void OutputPlayer::Back()
{
    RunGuarded(work_.Modal(), work_.catalog, [this] {
        if (playback_.Back())
            showPlaybackFrame();
    });
}

void OutputPlayer::Next()
{
    RunGuarded(work_.Modal(), work_.catalog, [this] {
        if (playback_.Next(work_.workMode))
            showPlaybackFrame();
    });
}

void OutputPlayer::Tick()
{
    // Read afresh at each tick, so latching or releasing repeat during playback counts from the
    // next tick on.
    playback_.SetRepeat(repeatButton_->isChecked());
    switch (playback_.Tick(work_.workMode)) {
    case TickResult::Advanced:
    case TickResult::Restarted:
        showPlaybackFrame();
        break;
    case TickResult::Stopped:
        timer_->stop();
        playButton_->setChecked(false);
        endPlayback();
        break;
    // Only the timer stops here; the latch stays as it is and playbackEnded is not emitted.
    case TickResult::Idle:
        timer_->stop();
        break;
    }
}

}  // namespace frameloom
