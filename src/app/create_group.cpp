/*
 * Runs the creation controls, from the number in the field to the finished batch in the output.
 * The field's text feeds the spinner through the field rules, and a batch takes its count from the
 * spinner. Create settles the crop rectangles and calls Generate, which gives CreateFrames a job
 * and callbacks for insert place and progress, then reports a refusal or shows the result.
 * SwitchMode and SetFrameLimit set count and limit per mode and share them through the workspace.
 * Connect must precede any batch, since it supplies the peers and the random source.
 */
#include "app/create_group.h"

#include "app/crop_group.h"
#include "app/output_column.h"
#include "app/size_selector.h"
#include "app/workspace.h"
#include "appcore/messages.h"
#include "appcore/report_texts.h"
#include "generate/frames_to_create.h"
#include "generate/random_source.h"
#include "generate/source_list_frames.h"
#include "ui/bevel_panel.h"
#include "ui/busy_cursor.h"
#include "ui/caption_colour.h"
#include "ui/chrome_colors.h"
#include "ui/field_watcher.h"
#include "ui/picture_button.h"
#include "ui/up_down.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <memory>

namespace frameloom {

namespace {

// kFramesToCreateMax is only the spinner's maximum at construction; SetFrameLimit replaces it with
// the mode's limit.
enum FramesToCreateValues : int {
    kFramesToCreateMax = 60,
    kFramesToCreatePreset = 55,
    kMovieFramesPreset = 55,
    kOneFrame = 1,
};

// The spinner's range as the field rules see it.
SpinnerRange framesRange(const UpDown& spinner)
{
    // Taken afresh for each field event, because SetFrameLimit can change the maximum in between.
    return {spinner.Minimum(), spinner.Maximum(), spinner.Position()};
}

}  // namespace

CreateGroup::CreateGroup(BevelPanel* commands, Workspace& work, ControlBuilder& build) : work_(work)
{
    build.Panel(commands, "Panel28", QRect(362, 4, 290, 16), ChromeColors::CommandFace())
        ->SetCaptionAlignment(Qt::AlignLeft);
    build.Label(commands, "Label3", QRect(362, 22, 112, 16));
    framesField_ = build.Place(new QLineEdit(commands), "MkFrm", QRect(362, 40, 40, 22));
    // The limit of two characters also applies to text set by code: 100 would appear as 10.
    framesField_->setMaxLength(2);
    framesField_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    framesSpinner_ = build.Place(new UpDown(commands), "udGetFrm", QRect(402, 40, 16, 22));
    framesSpinner_->SetBuddy(framesField_);
    limitLabel_ = build.Label(commands, "Label10", QRect(422, 43, 70, 16));
    limitLabel_->hide();
    patternLabel_ = build.Label(commands, "Label4", QRect(500, 22, 150, 16));
    SetCaptionColour(patternLabel_, ChromeColors::CommandText(), true);
    patternList_ = build.Place(new QComboBox(commands), "cbCutK", QRect(500, 39, 150, 24));

    createButton_ = build.Button(commands, "abbExecute", QRect(660, 8, 86, 54),
                                 ButtonStyle{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, NavyShadow()});

    // At least one frame: the down arrow stops at 1.
    framesSpinner_->SetRange(kOneFrame, kFramesToCreateMax);
    framesSpinner_->SetPosition(kFramesToCreatePreset);
}

// Defined here because the header only forward-declares RandomSource, and the unique_ptr needs the
// complete type to delete it.
CreateGroup::~CreateGroup() = default;

void CreateGroup::Connect(CropGroup& crop, OutputColumn& output, SizeSelector& sizes)
{
    crop_ = &crop;
    output_ = &output;
    sizes_ = &sizes;
    // Replaces any source installed earlier, so SetDissolveRandom takes effect only when called
    // after Connect.
    dissolveRandom_ = std::make_unique<SeededRandom>(ClockSeed());
    // textChanged also fires when code sets a different text, so SetFrameLimit and SwitchMode
    // reach fieldChanged as typing does.
    connect(framesField_, &QLineEdit::textChanged, this, &CreateGroup::fieldChanged);
    connect(framesField_, &QLineEdit::editingFinished, this, &CreateGroup::FieldLeft);
    WatchField(framesField_, [this] { FieldKeyUp(); });
}

void CreateGroup::SetDissolveRandom(std::unique_ptr<RandomSource> random)
{
    dissolveRandom_ = std::move(random);
}

// ---- creating frames -------------------------------------------------------------

void CreateGroup::Create()
{
    const bool movie = work_.workMode == WorkMode::Movie;
    crop_->TakeUnmarked(movie);
    // One frame a press: it is cut from the picture on the screen, also when
    // the start rectangle was committed on another one.
    if (!movie)
        crop_->TakeShownFrame();
    bool cancelled = false;
    Generate(&cancelled);
    // A cancelled batch made nothing: the next one starts where this one did.
    if (cancelled)
        return;
    if (work_.workMode != WorkMode::Link && work_.outputSequences.AnyFrames())
        sizes_->SetState(kSizeCurrentOnly);
    // The next batch continues where this one ended.
    if (movie)
        crop_->Editor().StartRect = crop_->Editor().EndRect;
}

bool CreateGroup::Generate(bool* cancelled)
{
    // Cleared first, so the caller reads a defined value on every path out, including the
    // exception path.
    if (cancelled)
        *cancelled = false;
    // Every batch clears the history but a cancelled one, which leaves the
    // output as it was.
    const auto clearHistory = [this] {
        work_.undo.Clear();
        work_.SyncOutputState();
    };
    work_.SyncOutputState();
    OutputSequence& target = work_.outputSequences.Current();
    // Empty until beforeCutting fills it, so a batch that never gets that far shows no wait
    // cursor. Declared outside the try, it lasts until Generate returns.
    std::optional<BusyCursor> wait;
    try {
        CreateJob job;
        // The job points at the editor's own rectangles, not at copies, so a change EndMarking
        // makes to them in beforeCutting is visible through the job.
        job.start = &crop_->Editor().StartRect;
        job.end = &crop_->Editor().EndRect;
        job.frame.large = sizes_->LargeIsCurrent();
        job.frame.frameWidth = work_.outputSequences.FrameWidth();
        job.frame.frameHeight = work_.outputSequences.FrameHeight();
        // The count is the spinner's, not the field's text: text that fieldChanged did not accept
        // leaves the last accepted number in force.
        job.frames = framesSpinner_->Position();
        // The list index is the pattern's value, so the entries must stay in the order of
        // CreationPattern. With nothing selected the index is -1.
        job.pattern = CreationPattern{patternList_->currentIndex()};
        job.frameLimit = work_.frameLimit;
        job.beforeCutting = [this, &wait] {
            wait.emplace();
            crop_->EndMarking(MarkingEnd::FirstMarking);
        };
        SourceListFrames source(work_.sources);
        const CreateOutcome outcome =
            CreateFrames(source, target, *dissolveRandom_, job, insertPlace(),
                         [this](CreatePhase, const auto& phase) { return withProgress(phase); });
        switch (outcome.status) {
        case CreateStatus::OverFrameLimit:
            clearHistory();
            // The frames left are the limit less the current sequence's count: with a limit of 50
            // and 45 frames present, the text is given 5 and 50.
            ReportErrorText(work_.Modal(),
                            WithFramesLeft(work_.catalog, work_.catalog.Text(ErrorMessage::TooManyFrames),
                                           work_.frameLimit - target.Count(), work_.frameLimit));
            return false;
        case CreateStatus::CannotCut:
            clearHistory();
            // A start or end frame that cannot be decoded (a cut-off clip) is
            // named; the file itself is there.
            if (outcome.undecodedEnd)
                ReportErrorText(work_.Modal(), work_.catalog.undecodedFrameText.arg(*outcome.undecodedEnd));
            else
                ReportError(work_.Modal(), work_.catalog, ErrorMessage::NoPicture);
            return false;
        case CreateStatus::PlaceDeclined:
            clearHistory();
            return false;
        case CreateStatus::Cancelled:
            // The generator has taken its frames out again.
            output_->ShowFrame();
            if (cancelled)
                *cancelled = true;
            return false;
        case CreateStatus::Created:
            break;
        }
        // The history is cleared before the output is shown, because the refresh in
        // showCreatedFrames sets the undo controls from undoAvailable.
        clearHistory();
        showCreatedFrames(target);
        return true;
    } catch (...) {
        // Frames inserted before the failure stay; the window goes on.
        clearHistory();
        return false;
    }
}

CreatePlace CreateGroup::insertPlace() const
{
    // Runs later, inside CreateFrames, with the size of the batch. The function keeps this group's
    // pointer and must not outlive it; an empty result means the user cancelled.
    return [this](int frames) -> std::optional<int> {
        const OutputSequence& target = work_.outputSequences.Current();
        InsertPosition position = InsertPosition::Before;
        if (!target.IsEmpty() && work_.workMode != WorkMode::Link) {
            position = work_.AskInsertPosition(frames);
            if (position == InsertPosition::Cancel)
                return std::nullopt;
        }
        // With the current index at 4, Before gives 4 and After gives 5. An empty sequence and
        // link mode keep Before without a question.
        return target.CurrentIndex() + (position == InsertPosition::After ? 1 : 0);
    };
}

bool CreateGroup::withProgress(const std::function<bool(TaskProgress*)>& phase) const
{
    bool result = false;
    const std::unique_ptr<WorkProgress> progress =
        work_.Modal().BeginProgress({work_.catalog.progressCreate, work_.catalog.progressCancel});
    // The result is captured by reference and read right after Run, so the phase must have
    // finished by then. The progress pointer is valid only within this call.
    progress->Run([&] { result = phase(progress.get()); }, WorkThread::Interface);
    return result;
}

void CreateGroup::showCreatedFrames(const OutputSequence& target)
{
    output_->UpdateFrameRange();
    // The index counts from 0 and the window's frame number from 1, so index 4 is shown as frame
    // 5.
    const int shown = target.CurrentIndex() + 1;
    // An unchanged number can now stand for a different picture, so that case redraws directly
    // instead of setting the number again.
    if (shown == work_.CurrentFrame())
        output_->ShowFrame();
    else
        output_->SetCurrentFrame(shown);
    work_.SyncOutputState();
    emit work_.framesChanged(work_.outputSequences.CurrentSize());
    work_.RefreshControls(kRefreshOutputChanged);
}

// ---- the mode and its limit --------------------------------------------------------

void CreateGroup::SwitchMode(WorkMode mode)
{
    switch (mode) {
    case WorkMode::Movie:
        // Choosing movie mode again keeps the number the user typed. On a real change workMode
        // still holds the old mode here, so a refresh raised by the new text leaves the end button
        // off.
        if (work_.workMode != WorkMode::Movie)
            SetFrameLimit(kMovieFrameLimit, 0, kMovieFramesPreset);
        work_.workMode = WorkMode::Movie;
        framesField_->setEnabled(true);
        framesSpinner_->setEnabled(true);
        break;
    case WorkMode::Still:
        work_.workMode = WorkMode::Still;
        // SetFrameLimit locks the field when the number is 1 but does not touch the spinner's
        // enabled state, so that is set here.
        framesSpinner_->setEnabled(false);
        SetFrameLimit(kStillFrameLimit, kOneFrame, 0);
        break;
    case WorkMode::Link:
        work_.workMode = WorkMode::Link;
        framesField_->setText(QStringLiteral("1"));
        framesField_->setEnabled(false);
        framesSpinner_->setEnabled(false);
        SetFrameLimit(kLinkFrameLimit, 0, 0);
        break;
    // Changes nothing, not even workMode; ControlRefresh writes None itself when it returns the
    // window to no mode.
    case WorkMode::None:
        break;
    }
}

void CreateGroup::SetFrameLimit(int limit, int frames, int fallback)
{
    // Movie mode passes 0 with a fallback of 55 and gets 55; still mode passes 1 and keeps it.
    if (frames == 0)
        frames = fallback != 0 ? fallback : limit;
    limitLabel_->setText(work_.catalog.frameLimitPrefix + QString::number(limit));
    work_.frameLimit = limit;
    // The limit and the maximum are set before the text, because a changed text runs fieldChanged
    // at once, which reads the spinner's range and may start a refresh that reads frameLimit.
    framesSpinner_->SetMaximum(limit);
    framesField_->setText(QString::number(frames));
    // A count of 1 is fixed: the field is locked and the pattern hidden, as there is no series of
    // frames for it to shape.
    framesField_->setEnabled(frames != 1);
    patternList_->setVisible(frames != 1);
    patternLabel_->setVisible(frames != 1);
}

void CreateGroup::ShowFrameLimit(bool shown)
{
    limitLabel_->setVisible(shown);
}

int CreateGroup::FramesToCreate() const
{
    // Reads the text rather than the spinner, so the two can differ while a number is being typed.
    // A negative number becomes 0.
    return std::max(0, NumberFromText(framesField_->text()));
}

int CreateGroup::SpinnerPosition() const
{
    return framesSpinner_->Position();
}

void CreateGroup::SetCreateEnabled(bool on)
{
    // The workspace's command state and the button are switched together so that they agree.
    work_.SetCommandEnabled(CommandId::Create, on);
    createButton_->setEnabled(on);
}

void CreateGroup::SelectFirstPattern()
{
    if (patternList_->count() > 0)
        patternList_->setCurrentIndex(0);
}

// ---- the frames-to-create field ------------------------------------------------------------

void CreateGroup::fieldChanged()
{
    const SpinnerRange range = framesRange(*framesSpinner_);
    // No value means the text is not usable yet: the spinner keeps its position and no refresh is
    // raised.
    if (const std::optional<int> v = FramesFieldChanged(framesField_->text(), range)) {
        framesSpinner_->SetPosition(*v);
        work_.RefreshControls(kRefreshFramesToCreateChanged);
    }
}

void CreateGroup::FieldLeft()
{
    const SpinnerRange range = framesRange(*framesSpinner_);
    const QString text = FramesFieldLeft(framesField_->text(), range);
    // Writing only a different text leaves an accepted entry untouched. A corrected one passes
    // through fieldChanged, so the spinner can follow before the refresh below.
    if (text != framesField_->text())
        framesField_->setText(text);
    work_.RefreshControls(kRefreshFramesToCreateChanged);
}

void CreateGroup::FieldKeyUp()
{
    const SpinnerRange range = framesRange(*framesSpinner_);
    // No value leaves the text as typed. There is no refresh of its own here, since a replaced
    // text raises one through fieldChanged when accepted.
    const std::optional<QString> text = FramesFieldKeyReleased(framesField_->text(), range);
    if (text && *text != framesField_->text())
        framesField_->setText(*text);
}

}  // namespace frameloom
