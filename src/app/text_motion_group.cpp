/*
 * Reads a run of output frames from two fields and steps the current frame through it on a timer.
 * The run is not stored: Frames() works it out from the fields and the current sequence at each
 * call, so an edit during playback counts from the next tick. The timer's active state is the only
 * record that playback runs. Connect has to come before Play or Tick, which use the output column
 * it keeps.
 */
#include "app/text_motion_group.h"

#include "app/output_column.h"
#include "app/text_preview.h"
#include "app/workspace.h"
#include "appcore/modal_seam.h"
#include "source/viewer_layout.h"
#include "ui/bevel_panel.h"
#include "ui/picture_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace frameloom {

namespace {

enum MotionGroupLook : int {
    kFrameFieldLength = 4,
    // The motion plays at the output preview's rate of a movie.
    kPlayInterval = 100,
};

// A frame number field's value, or 0 when it holds none.
int FrameField(const QLineEdit* field)
{
    const QString text = field->text().trimmed();
    // The fields hold at most four characters, so toInt cannot overflow. The 0 for a bad entry
    // makes the run empty in Frames(), whichever field it comes from.
    return !text.isEmpty() && IsAllDigits(text) ? text.toInt() : 0;
}

}  // namespace

TextMotionGroup::TextMotionGroup(BevelPanel* commands, Workspace& work, ControlBuilder& build) : work_(work)
{
    build.Caption(commands, "lblFontMotion", QRect(366, 6, 132, 18));
    list_ = build.Place(new QComboBox(commands), "cbFMotion", QRect(366, 27, 132, 24));
    build.Caption(commands, "lblMotionFrames", QRect(506, 6, 110, 18));
    startField_ = build.Place(new QLineEdit(commands), "EditMotionStart", QRect(506, 28, 42, 22));
    build.Caption(commands, "lblMotionTo", QRect(550, 28, 20, 22), Qt::AlignCenter);
    endField_ = build.Place(new QLineEdit(commands), "EditMotionEnd", QRect(572, 28, 42, 22));
    for (QLineEdit* field : {startField_, endField_}) {
        field->setMaxLength(kFrameFieldLength);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    const ButtonStyle latch{ClickLatch::Toggles, true, CaptionShift::DownOrPressed, NavyShadow()};
    playButton_ = build.Button(commands, "abbMotionPlay", QRect(622, 8, 120, 54), latch);
    timer_ = build.Name(new QTimer(this), "TimerMotionPlay");
}

void TextMotionGroup::Connect(OutputColumn& output)
{
    output_ = &output;
    connect(list_, &QComboBox::currentIndexChanged, this, &TextMotionGroup::motionChanged);
    for (QLineEdit* field : {startField_, endField_})
        connect(field, &QLineEdit::textChanged, this, [this] {
            // During playback the next Tick reads the fields anyway.
            if (!Plays())
                emit motionChanged();
        });
    connect(playButton_, &QAbstractButton::clicked, this, [this] {
        if (playButton_->isChecked())
            Play();
        else
            Stop();
    });
    connect(timer_, &QTimer::timeout, this, &TextMotionGroup::Tick);
}

TextMotionKind TextMotionGroup::Kind() const
{
    return MotionKindOfItem(list_->currentIndex());
}

void TextMotionGroup::SelectFirstItem()
{
    if (list_->count() > 0)
        list_->setCurrentIndex(0);
}

TextMotionGroup::FrameRun TextMotionGroup::Frames() const
{
    const int count = work_.outputSequences.Current().Count();
    FrameRun run;
    // With 30 frames, two empty fields give 1 to 30, and 5 with 99 gives 5 to 30. 20 with 10 stays
    // as it is and counts as empty, since last < first; so does 1 to 0 for an empty sequence.
    run.first = startField_->text().trimmed().isEmpty() ? 1 : FrameField(startField_);
    run.last = endField_->text().trimmed().isEmpty() ? count : std::min(FrameField(endField_), count);
    // A start of 0 with an end of 10 would otherwise pass as a run of eleven frames.
    if (run.first < 1)
        run = FrameRun{};
    return run;
}

std::optional<MotionStep> TextMotionGroup::StepOfCurrentFrame() const
{
    if (Kind() == TextMotionKind::Still)
        return std::nullopt;
    const FrameRun run = Frames();
    // The step index is 0-based: in a run of 5 to 14, frame 7 is step 2 of 10. An empty run has
    // Count() 0, so no index passes the test below.
    const int index = work_.CurrentFrame() - run.first;
    if (index < 0 || index >= run.Count())
        return std::nullopt;
    return MotionStep{index, run.Count()};
}

void TextMotionGroup::ProposeFrames(FrameRangeRequest& request) const
{
    const FrameRun run = Frames();
    if (Kind() == TextMotionKind::Still || run.IsEmpty())
        return;
    request.proposedStart = run.first;
    request.proposedEnd = run.last;
}

void TextMotionGroup::TakeFrames(const FrameRangeAnswer& answer)
{
    if (Kind() == TextMotionKind::Still)
        return;
    // Unblocked, the first field's change would emit motionChanged with the run half updated. Any
    // other answer leaves both fields as they were.
    const QSignalBlocker blockStart(startField_);
    const QSignalBlocker blockEnd(endField_);
    if (answer.result == FrameRangeResult::AllFrames) {
        startField_->clear();
        endField_->clear();
    } else if (answer.result == FrameRangeResult::Range) {
        startField_->setText(QString::number(answer.startFrame));
        endField_->setText(QString::number(answer.endFrame));
    }
}

void TextMotionGroup::ShowFrameCount(int count)
{
    startField_->setPlaceholderText(QStringLiteral("1"));
    endField_->setPlaceholderText(QString::number(std::max(count, 1)));
}

bool TextMotionGroup::Plays() const
{
    return timer_->isActive();
}

void TextMotionGroup::Play()
{
    const FrameRun run = Frames();
    if (run.IsEmpty() || work_.outputSequences.Current().IsEmpty()) {
        // A click may already have latched the button.
        playButton_->setChecked(false);
        return;
    }
    playButton_->setChecked(true);
    // The timer starts before the frame moves and the signal goes out, so whoever redraws in
    // response already finds Plays() true.
    timer_->start(kPlayInterval);
    output_->SetCurrentFrame(run.first);
    emit motionChanged();
}

void TextMotionGroup::Stop()
{
    playButton_->setChecked(false);
    // Callers stop playback as a precaution, and without this return each such call would cause a
    // redraw.
    if (!timer_->isActive())
        return;
    timer_->stop();
    emit motionChanged();
}

void TextMotionGroup::Tick()
{
    const FrameRun run = Frames();
    // The fields may have been edited to an empty run since the last tick.
    if (run.IsEmpty() || work_.selectedTab != SelectedTabIndex::Text) {
        Stop();
        return;
    }
    int next = work_.CurrentFrame() + 1;
    // In a run of 5 to 14, frame 14 is followed by 5. A current frame that has been moved outside
    // the run, such as 2 or 20, also goes to 5.
    if (next < run.first || next > run.last)
        next = run.first;
    output_->SetCurrentFrame(next);
}

void TextMotionGroup::SetPlayEnabled(bool on)
{
    playButton_->setEnabled(on);
    if (!on)
        Stop();
}

}  // namespace frameloom
