/*
 * Hands button clicks, mouse events and view changes to a CropEditor, which keeps the start and
 * end rectangles, and carries out what the editor asks for on the viewer, output, status band and
 * source page. The editor reaches those parts through Host, an adapter over the group's own
 * controls and the peers given to Connect, so Connect has to run before the marking and
 * viewer-following methods. A crop frame is drawn by toggling: drawing it a second time removes
 * it. Code that moves or repaints the viewer therefore works in before and after pairs, and a
 * rectangle's Shown flag has to agree with what is on the overlay.
 */
#include "app/crop_group.h"

#include "app/create_group.h"
#include "app/output_column.h"
#include "app/size_selector.h"
#include "app/source_page.h"
#include "app/source_viewer.h"
#include "app/status_band.h"
#include "app/workspace.h"
#include "appcore/messages.h"
#include "appcore/report_texts.h"
#include "generate/crop_to_picture.h"
#include "ui/bevel_panel.h"
#include "ui/caption_colour.h"
#include "ui/chrome_colors.h"
#include "ui/picture_button.h"

#include <QCheckBox>

#include <algorithm>

namespace frameloom {

// What the crop editor reads and moves: the viewer, the marking buttons, the
// status band's positions, the zoom list, the frame limit, the output.
class CropGroup::Host final : public CropHost {
public:
    Host(CropGroup& group, const Peers& peers) : group_(group), p_(peers) {}

    [[nodiscard]] ViewerGeometry Viewer() const override { return p_.viewer.Geometry(); }
    [[nodiscard]] bool ViewerHasPictureList() const override
    {
        return group_.work_.sourceViewerHasList && p_.viewer.HasPicture();
    }
    void InvertCropFrame(const CropFrameShape& shape) override { p_.viewer.ToggleCropFrame(shape); }
    void ScrollViewerBy(QPoint shift) override { p_.viewer.ScrollBy(shift); }
    void PlaceViewerAt(QPoint offset) override { p_.viewer.PlaceAt(offset); }
    void SetViewerPointer(PointerShape shape) override { p_.viewer.SetPointer(shape); }
    void ShowCropPreview(const CropRect& r) override
    {
        // The rectangle cut from the viewer's picture, in the current size's display.
        ImagingEngine viewer;
        viewer.SetBitmap(p_.viewer.Picture());
        ImagingEngine cut;
        const bool large = p_.sizes.LargeIsCurrent();
        // When the cut fails nothing is sent to the output, so its display keeps what it had.
        if (!CropToPicture(r, viewer, cut, NumberFromText(p_.source.ZoomText()), OutputFrameSize(large)))
            return;
        p_.output.ShowOnDisplay(large ? FrameSize::Large : FrameSize::Small, cut);
    }

    [[nodiscard]] bool IsCutButtonDown(CropButton which) const override { return button(which)->isChecked(); }
    void SetCutButtonDown(CropButton which, bool down) override { button(which)->setChecked(down); }
    void SetPosLabels(const QString& start, const QString& end) override { p_.status.SetCropPositions(start, end); }
    void SetPosLabelsVisible(bool start, bool end) override { p_.status.ShowCropPositions(start, end); }
    [[nodiscard]] bool FixAspectTicked() const override { return group_.fixAspectCheck_->isChecked(); }
    [[nodiscard]] int ZoomChoice() const override { return NumberFromText(p_.source.ZoomText()); }
    [[nodiscard]] int SourceSliderPosition() const override { return p_.source.SliderPosition(); }
    void MoveSourceSlider(int frame) override { p_.source.GoToFrame(frame); }
    void SelectZoomNearest(int zoom) override { p_.source.SelectZoomNearest(zoom); }

    [[nodiscard]] bool IsMovieMode() const override { return group_.work_.workMode == WorkMode::Movie; }
    [[nodiscard]] bool IsLargeSelected() const override { return p_.sizes.LargeIsCurrent(); }
    [[nodiscard]] int FrameLimit() const override { return group_.work_.frameLimit; }
    [[nodiscard]] int FramesToCreate() const override { return p_.create.FramesToCreate(); }
    [[nodiscard]] int EditedFrameCount() const override { return group_.work_.outputSequences.Current().Count(); }
    [[nodiscard]] bool CurrentSequenceEmpty() const override
    {
        return group_.work_.outputSequences.Current().IsEmpty();
    }
    [[nodiscard]] QSize ViewArea() const override
    {
        return {group_.work_.settings.viewWidth, group_.work_.settings.viewHeight};
    }

    // Reports the room left as the limit minus the frames already in the current sequence: with a
    // limit of 100 and 40 frames present, the text is given 60 and 100.
    void WarnFrameLimit() override
    {
        const Workspace& work = group_.work_;
        ShowCautionText(work.Modal(), work.catalog,
                        WithFramesLeft(work.catalog, work.catalog.Text(Caution::FramesOverLimit),
                                       work.frameLimit - work.outputSequences.Current().Count(), work.frameLimit));
    }
    bool ConfirmTakeCurrentFrame(CropButton which) override
    {
        const MessageCatalog& catalog = group_.work_.catalog;
        return group_.work_.Modal().Confirm(which == CropButton::Start ? catalog.startPosQuestion
                                                                       : catalog.endPosQuestion);
    }
    void ShowOutputFrame() override { p_.output.ShowFrame(); }
    void ClearSequenceCommon() override { p_.output.ClearSequenceCommon(); }
    void SetSizeButtons(CropSizeButtons state) override
    {
        p_.sizes.SetState(state == CropSizeButtons::AllOn ? kSizeAllOn : kSizeCurrentOnly);
    }

    // Toggles r's frame on the viewer.
    void DrawFrame(const CropRect& r) { group_.editor_.DrawCropFrame(r, *this); }
    SourceViewer& Viewer() { return p_.viewer; }

private:
    [[nodiscard]] PictureButton* button(CropButton which) const
    {
        // Looked up through the group on each call. As a nested class, Host may read the group's
        // private button pointers.
        return which == CropButton::Start ? group_.startButton_ : group_.endButton_;
    }

    CropGroup& group_;
    // The struct is copied but its members are references, so the peers themselves must outlive
    // this host.
    Peers p_;
};

// Only builds the controls. No signal is connected yet, and viewer_ and host_ stay null until
// Connect.
CropGroup::CropGroup(BevelPanel* commands, Workspace& work, ControlBuilder& build) : work_(work)
{
    BevelPanel* caption = build.Panel(commands, "Panel6", QRect(6, 4, 340, 16), ChromeColors::CommandFace());
    caption->SetCaptionAlignment(Qt::AlignLeft);
    caption->SetFontColor(ChromeColors::CommandText());
    // The marking buttons latch, and a button that is down means its rectangle is being edited;
    // the rest of the class reads that state with isChecked. The size reset below is a plain
    // command and does not latch. The three buttons are 72 wide and 4 apart: 6 + 72 + 4 = 82, then
    // 82 + 72 + 4 = 158.
    const ButtonStyle mark{ClickLatch::Toggles, true, CaptionShift::Pressed, NavyShadow()};
    startButton_ = build.Button(commands, "abbCutS", QRect(6, 23, 72, 40), mark);
    endButton_ = build.Button(commands, "abbCutE", QRect(82, 23, 72, 40), mark);
    sizeResetButton_ = build.Button(commands, "abbAreaResize", QRect(158, 23, 72, 40),
                                    ButtonStyle{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, Qt::white});
    sizeResetButton_->SetFontColor(ChromeColors::CommandText());
    fixAspectCheck_ = build.Place(new QCheckBox(commands), "ckFix", QRect(238, 33, 112, 20));
    fixAspectCheck_->setChecked(true);
    SetCaptionColour(fixAspectCheck_, ChromeColors::CommandText(), true);
}

// Defined here because Host is only declared in the header, and unique_ptr needs the complete type
// to delete it.
CropGroup::~CropGroup() = default;

void CropGroup::Connect(const Peers& peers)
{
    viewer_ = &peers.viewer;
    // Made before the connections below, since the handlers dereference host_ without a check.
    host_ = std::make_unique<Host>(*this, peers);
    // Qt sends clicked for the user's own clicks and not for setChecked, so ticking the box from
    // code, as ResetToNoMode does, leaves the rectangles alone.
    connect(fixAspectCheck_, &QCheckBox::clicked, this, [this] { editor_.FixAspect(*host_); });
    connect(viewer_, &SourceViewer::buttonPressed, this, &CropGroup::ViewerPressed);
    connect(viewer_, &SourceViewer::mouseMoved, this, &CropGroup::ViewerMoved);
    connect(viewer_, &SourceViewer::buttonReleased, this, [this] { ViewerReleased(); });
    connect(&peers.output, &OutputColumn::aboutToShowFrame, this, [this] { EndMarking(MarkingEnd::FirstMarking); });
    connect(&peers.output, &OutputColumn::aboutToChangeSize, this, [this] { EndMarking(MarkingEnd::BothMarkings); });
    connect(&peers.output, &OutputColumn::sizeChanged, this, &CropGroup::followSize);
    connect(&peers.output, &OutputColumn::sequenceCleared, this, &CropGroup::redrawEdited);
}

// ---- marking ------------------------------------------------------------------

void CropGroup::MarkStart()
{
    editor_.MarkStart(*host_);
}

void CropGroup::MarkEnd()
{
    editor_.MarkEnd(*host_);
}

void CropGroup::EndMarking(MarkingEnd how)
{
    // This case visits both buttons, start first. A button that is down but disabled is raised
    // without going through the editor, so its rectangle is not committed.
    if (how == MarkingEnd::AsClicked) {
        // A disabled button takes no click: it only goes up.
        for (const CropButton which : {CropButton::Start, CropButton::End}) {
            PictureButton* button = which == CropButton::Start ? startButton_ : endButton_;
            if (button->isChecked() && !button->isEnabled())
                button->setChecked(false);
            else
                editor_.Release(which, *host_);
        }
        return;
    }
    // Released before the test below, so the start marking is ended in both remaining cases. For
    // FirstMarking the end button is released only when this call reports that no start marking
    // was ended.
    const bool started = editor_.Release(CropButton::Start, *host_);
    if (how == MarkingEnd::BothMarkings || !started)
        editor_.Release(CropButton::End, *host_);
}

// The button is put up before its handler runs because the handlers expect the latch to have
// changed already; up stands for the second click, the one that commits. A rectangle that is
// already marked is left as it is.
void CropGroup::TakeUnmarked(bool withEnd)
{
    if (!editor_.StartRect.Marked) {
        startButton_->setChecked(false);
        MarkStart();
    }
    if (withEnd && !editor_.EndRect.Marked) {
        endButton_->setChecked(false);
        MarkEnd();
    }
}

void CropGroup::TakeShownFrame()
{
    // While the button is down the start rectangle is still being edited, so it is not moved.
    if (!startButton_->isChecked())
        editor_.TakeShownFrame(CropButton::Start, *host_);
}

void CropGroup::ViewerPressed(int x, int y)
{
    editor_.MouseDown(x, y, *host_);
}

void CropGroup::ViewerMoved(int x, int y)
{
    editor_.MouseMove(x, y, *host_);
}

void CropGroup::ViewerReleased()
{
    editor_.MouseUp(*host_);
}

// ---- for the source commands ------------------------------------------------------

void CropGroup::ResetRects()
{
    editor_.ResetCropRects(*host_);
}

// Raises the buttons directly instead of through Release, so neither rectangle is committed. The
// wipe comes last and clears the overlay outright; a toggle would draw a frame if none was there.
void CropGroup::DropEditing()
{
    startButton_->setChecked(false);
    endButton_->setChecked(false);
    editor_.DropEditing(*host_);
    viewer_->WipeCropFrame();
}

void CropGroup::LimitFrames(int lastFrame)
{
    // Only lowers frame numbers. With lastFrame 20, a rectangle on frame 35 moves to 20 and one on
    // frame 8 stays. With lastFrame 0 the bound becomes 1, so a rectangle is not pushed to frame
    // 0.
    for (CropRect* r : {&editor_.StartRect, &editor_.EndRect})
        r->Frame = std::min(r->Frame, std::max(lastFrame, 1));
}

void CropGroup::ResetFrameSize()
{
    editor_.ResetFrameSize(*host_);
}

void CropGroup::ResetToNoMode()
{
    work_.SetCommandEnabled(CommandId::MarkStart, false);
    work_.SetCommandEnabled(CommandId::MarkEnd, false);
    startButton_->setEnabled(false);
    endButton_->setEnabled(false);
    fixAspectCheck_->setChecked(true);
}

// ---- following the viewer ------------------------------------------------------------
// The viewer repaints its picture between the "before" and "after" steps,
// which removes a drawn frame, so each "after" step starts from a clean overlay.

void CropGroup::BeforeViewerMoves()
{
    const std::pair<CropRect*, PictureButton*> rects[] = {{&editor_.EndRect, endButton_},
                                                          {&editor_.StartRect, startButton_}};
    for (const auto& [r, button] : rects) {
        // Toggling a frame that is not on the overlay would draw it, so unshown rectangles are
        // skipped.
        if (!r->Shown)
            continue;
        host_->DrawFrame(*r);
        // A committed rectangle stops being shown here, so FollowViewer will not bring it back.
        // One whose button is down keeps Shown, and FollowViewer draws it again on the new frame.
        if (!button->isChecked())
            r->Shown = false;
    }
}

// Follows one rectangle at most, and the end one wins when both are shown. It is clamped before
// centring, so the viewer scrolls to its final place and the preview and frame use that same
// place.
void CropGroup::FollowViewer()
{
    viewer_->WipeCropFrame();
    CropRect* r = editor_.EndRect.Shown ? &editor_.EndRect : editor_.StartRect.Shown ? &editor_.StartRect : nullptr;
    if (!r)
        return;
    editor_.ClampToPicture(*r, *host_);
    editor_.CentreOnRect(*r, *host_);
    host_->ShowCropPreview(*r);
    host_->DrawFrame(*r);
}

// The zoom goes to the rectangle being edited, the start one first. With both buttons up nothing
// changes, so committed rectangles keep the zoom they were marked with.
void CropGroup::ZoomChosen(int zoom)
{
    if (startButton_->isChecked())
        editor_.StartRect.Zoom = zoom;
    else if (endButton_->isChecked())
        editor_.EndRect.Zoom = zoom;
}

// Leaves Shown set, unlike BeforeViewerMoves, so that AfterZoom finds the same rectangle and draws
// it again.
void CropGroup::BeforeZoom()
{
    if (CropRect* r = editor_.ShownRect())
        host_->DrawFrame(*r);
}

void CropGroup::AfterZoom(bool byUser)
{
    viewer_->WipeCropFrame();
    if (CropRect* r = editor_.ShownRect()) {
        // A zoom change that did not come from the user leaves the rectangle's coordinates as they
        // are.
        if (byUser)
            editor_.ClampToPicture(*r, *host_);
        host_->ShowCropPreview(*r);
        host_->DrawFrame(*r);
    }
}

// ---- the output's changes -----------------------------------------------------------------

void CropGroup::redrawEdited()
{
    const CropRect* r = nullptr;
    // Chosen by the button that is down, where FollowViewer goes by Shown: a committed rectangle
    // is not previewed again here, even if its frame is still visible.
    if (startButton_->isChecked())
        r = &editor_.StartRect;
    else if (endButton_->isChecked())
        r = &editor_.EndRect;
    if (!r || !r->Shown)
        return;
    // The two toggles around the preview cancel out, so the overlay ends as it began. This holds
    // only because a rectangle that is not shown has returned above.
    host_->DrawFrame(*r);
    host_->ShowCropPreview(*r);
    host_->DrawFrame(*r);
}

void CropGroup::followSize(FrameSize size)
{
    // Stays empty when the viewer has no picture, and StartRectSize then works from the frame size
    // alone.
    std::optional<QSize> picture;
    if (viewer_->HasPicture())
        picture = viewer_->Picture().size();
    const QSize startRect = StartRectSize(size, picture);
    CropRect& s = editor_.StartRect;
    s.Left = 0;
    s.Top = 0;
    // Right and Bottom are the last pixels inside the rectangle. A size of 320 x 240 gives Right
    // 319 and Bottom 239, while ImageWidth and ImageHeight hold the full 320 and 240.
    s.Right = startRect.width() - 1;
    s.Bottom = startRect.height() - 1;
    s.ImageWidth = startRect.width();
    s.ImageHeight = startRect.height();
    s.Marked = false;
    // Copied last, so the end rectangle is unmarked as well. The copy takes the whole struct,
    // including fields not set above such as Frame and Zoom.
    editor_.EndRect = s;
}

// The size reset is switched together with the start button, and each button together with its
// command, so the two ways to a command agree.
void CropGroup::SetStartEnabled(bool on)
{
    work_.SetCommandEnabled(CommandId::MarkStart, on);
    work_.SetCommandEnabled(CommandId::ResetCropSize, on);
    startButton_->setEnabled(on);
    sizeResetButton_->setEnabled(on);
}

void CropGroup::SetEndEnabled(bool on)
{
    work_.SetCommandEnabled(CommandId::MarkEnd, on);
    endButton_->setEnabled(on);
}

}  // namespace frameloom
