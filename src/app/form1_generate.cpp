// The create button and the frames-to-create field: Execute, Generate and
// the MkFrm rules. The frames themselves come from FrameGenerator, the same
// code frameloom-cli make runs.

#include "app/form1.h"

#include "app/messages.h"
#include "generate/frame_control_source.h"
#include "generate/frame_generator.h"
#include "generate/frames_to_create.h"
#include "ui/busy_cursor.h"
#include "ui/field_watcher.h"
#include "ui/picture_button.h"
#include "ui/up_down.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace frameloom {

namespace {

// Turns a click on the create button into new frames in the current output sequence, and keeps the
// frames-to-create field and its spinner in step. abbExecuteClick first settles unmarked crop
// rectangles, then Generate checks the frame limit, cuts the pictures at both ends, asks where to
// insert, runs the generator and refreshes the output. The field handlers hand the text to shared
// rule functions and write the answer back to the spinner or the field. connectGenerateHandlers
// must run before a click can arrive, because Generate dereferences the dissolveRandom it creates.
enum GenerateError : int { kErrorTooManyFrames = 9, kErrorNoPicture = 7 };

// The spinner's range as the field rules see it: frames to create start at 1.
SpinnerRange FramesRange(const UpDown& spinner)
{
    // A spinner whose minimum is 0 still yields a lower bound of 1; a minimum of 3 stays 3.
    return {std::max(1, spinner.Minimum()), spinner.Maximum(), spinner.Position()};
}

}  // namespace

void TForm1::connectGenerateHandlers()
{
    dissolveRandom = std::make_unique<SeededRandom>(ClockSeed());
    connectCropHandlers();
    connectFramesToCreate();
    connect(abbExecute, &QAbstractButton::clicked, this, [this] { abbExecuteClick(); });
}

void TForm1::connectFramesToCreate()
{
    connect(MkFrm, &QLineEdit::textChanged, this, [this] { MkFrmChange(); });
    connect(MkFrm, &QLineEdit::editingFinished, this, [this] { MkFrmExit(); });
    WatchField(MkFrm, [this] { MkFrmKeyUp(); });
}

void TForm1::abbExecuteClick()
{
    // A rectangle never marked is taken as it stands on the current frame.
    if (!cropEditor.StartRect.Marked) {
        // setChecked does not emit clicked, so the click handler is called by hand after the
        // button is released.
        abbCutS->setChecked(false);
        abbCutSClick();
    }
    // Outside Movie mode the end rectangle is left alone, marked or not.
    if (work_.workMode == WorkMode::Movie && !cropEditor.EndRect.Marked) {
        abbCutE->setChecked(false);
        abbCutEClick();
    }
    Generate();
    if (work_.workMode != WorkMode::Link && work_.outputSequences.AnyFrames())
        sizeSelector_->SetState(kSizeCurrentOnly);
    // The next batch continues where this one ended.
    if (work_.workMode == WorkMode::Movie)
        cropEditor.StartRect = cropEditor.EndRect;
}

bool TForm1::Generate()
{
    work_.undo.Clear();
    work_.SyncOutputState();
    const int n = udGetFrm->Position();
    OutputSequence& target = work_.outputSequences.Current();
    // The limit itself may be reached but not passed: with a limit of 50 and 48 frames present, 2
    // more are accepted and 3 are refused.
    if (work_.frameLimit < target.Count() + n) {
        ReportErrorCode(work_.Modal(), work_.catalog, kErrorTooManyFrames);
        return false;
    }
    BusyCursor wait;
    try {
        EndCropMarking(MarkingEnd::FirstMarking);

        GeneratorFrame frame;
        frame.large = LargeIsCurrent();
        frame.frameWidth = work_.outputSequences.FrameWidth();
        frame.frameHeight = work_.outputSequences.FrameHeight();
        FrameControlSource source(work_.sources);
        FrameGenerator generator(source, target, *dissolveRandom);
        // A false result means there was no picture to cut; it is reported and the method leaves
        // before Run, so nothing has been inserted.
        if (!generator.CutEnds(cropEditor.StartRect, cropEditor.EndRect, frame)) {
            ReportErrorCode(work_.Modal(), work_.catalog, kErrorNoPicture);
            return false;
        }
        int position = int(InsertPosition::Before);
        // An empty sequence has no frame to insert before or after, and Link mode does not ask; in
        // both cases the position stays Before.
        if (!target.IsEmpty() && work_.workMode != WorkMode::Link) {
            position = int(work_.AskInsertPosition(n));
            if (position == int(InsertPosition::Cancel))
                return false;
        }
        // With the current index at 4, After inserts at 5 and Before at 4, which pushes the
        // current frame back.
        const int s = target.CurrentIndex() + (position == int(InsertPosition::After) ? 1 : 0);
        generator.Run(n, cbCutK->currentIndex(), s);

        output_->UpdateFrameRange();
        // The sequence index starts at 0 and frame numbers at 1. If the number has not changed,
        // the picture under it may have, so the frame is shown again explicitly.
        const int shown = target.CurrentIndex() + 1;
        if (shown == work_.CurrentFrame())
            output_->ShowFrame();
        else
            output_->SetCurrentFrame(shown);
        work_.SyncOutputState();
        RefreshControls(kRefreshOutputChanged);
        return true;
    } catch (...) {
        // Frames inserted before the failure stay; the window goes on.
        work_.SyncOutputState();
        return false;
    }
}

void TForm1::MkFrmChange()
{
    const SpinnerRange range = FramesRange(*udGetFrm);
    // Text that gives no value leaves the spinner where it was, so a half-typed entry does not
    // disturb it.
    if (const std::optional<int> v = FramesFieldChanged(MkFrm->text(), range)) {
        udGetFrm->SetPosition(*v);
        RefreshControls(kRefreshFramesToCreateChanged);
    }
}

void TForm1::MkFrmExit()
{
    const SpinnerRange range = FramesRange(*udGetFrm);
    const QString text = FramesFieldLeft(MkFrm->text(), range);
    // setText would move the cursor and drop the selection even for equal text, hence the
    // comparison. A real change emits textChanged, so MkFrmChange runs before the refresh below.
    if (text != MkFrm->text())
        MkFrm->setText(text);
    RefreshControls(kRefreshFramesToCreateChanged);
}

void TForm1::MkFrmKeyUp()
{
    const SpinnerRange range = FramesRange(*udGetFrm);
    // An empty optional means the typed text may stand as it is.
    const std::optional<QString> text = FramesFieldKeyReleased(MkFrm->text(), range);
    if (text && *text != MkFrm->text())
        MkFrm->setText(*text);
}

}  // namespace frameloom
