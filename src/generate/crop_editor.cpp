/*
 * Turns mouse moves and presses of the two cut buttons into changes of the start and end
 * rectangles, with all window work done by the CropHost passed in. A press shows a rectangle for
 * editing, a drag changes the one shown, and a commit records its frame and hides it. Drawing a
 * frame toggles it, so a drag step draws once to erase and once at the new place. Host calls can
 * lead back into this class, which is why the order of state changes matters in press and commit.
 */
#include "generate/crop_editor.h"

#include <algorithm>

#include "generate/crop_geometry.h"

#include <optional>

namespace frameloom {

namespace {

CropButton other(CropButton which)
{
    return which == CropButton::Start ? CropButton::End : CropButton::Start;
}

}  // namespace

// Spaces around the number are accepted, other text is not: " 150 " gives 150, "150%" gives 0, and
// so does a number too large for an int.
int NumberFromText(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

CropRect* CropEditor::ShownRect()
{
    if (StartRect.Shown)
        return &StartRect;
    if (EndRect.Shown)
        return &EndRect;
    return nullptr;
}

void CropEditor::DrawCropFrame(const CropRect& r, CropHost& host)
{
    // The colour is chosen by address, so r must be the member itself: a copy of EndRect would be
    // drawn in the start colour.
    host.InvertCropFrame(FrameShape(r, host.Viewer(), &r == &EndRect ? kEndFrameColour : kStartFrameColour));
    UpdatePosLabels(host);
}

void CropEditor::UpdatePosLabels(CropHost& host) const
{
    // Create takes a rectangle not marked yet on the frame shown: its label
    // names that frame, not the one the rectangle last had.
    const auto asCreateTakesIt = [&host](CropRect r) {
        // r is a copy; the stored Frame stays as it is until a press or commit changes it.
        if (!r.Marked)
            r.Frame = host.SourceSliderPosition();
        return r;
    };
    host.SetPosLabels(StartPosText(asCreateTakesIt(StartRect)), EndPosText(asCreateTakesIt(EndRect)));
}

// ---- mouse ---------------------------------------------------------------

void CropEditor::MouseDown(int x, int y, CropHost& host)
{
    if (!host.ViewerHasPictureList())
        return;
    LastX = x;
    LastY = y;
    Dragging = true;
}

void CropEditor::MouseUp(CropHost& host)
{
    if (!host.ViewerHasPictureList())
        return;
    Dragging = false;
}

void CropEditor::MouseMove(int x, int y, CropHost& host)
{
    if (!host.ViewerHasPictureList())
        return;
    const int dx = x - LastX;
    const int dy = y - LastY;
    if (Dragging) {
        // Only a drag that began over the frame acts, with the part found
        // before the button went down.
        if (Pointer != PointerShape::Default) {
            if (CropRect* r = ShownRect())
                DragStep(*r, dx, dy, host);
        }
        // Moved on even when the step was refused, so each step is the distance since the last
        // move: x going 100, 110, 113 gives 10, then 3.
        LastX = x;
        LastY = y;
        UpdatePosLabels(host);
        return;
    }
    // Reached only with no drag running. Hit and Pointer stay fixed during a drag, so a fast move
    // that leaves the edge behind still pulls the same part.
    const CropRect* r = ShownRect();
    const HitCode h = r ? HitTest(*r, host.Viewer(), x, y) : HitCode::Outside;
    const PointerShape shape = PointerFor(h);
    if (shape != Pointer) {
        host.SetViewerPointer(shape);
        Pointer = shape;
    }
    Hit = h;
}

void CropEditor::DragStep(CropRect& r, int dx, int dy, CropHost& host)
{
    if (dx == 0 && dy == 0)
        return;
    // Tested before the erasing draw below; returning after it would leave the frame invisible.
    if (DragWouldTurnOver(r, Hit, dx, dy))
        return;
    DrawCropFrame(r, host);
    const ViewerGeometry g = host.Viewer();
    if (Hit == HitCode::Inside)
        MoveRect(r, dx, dy, g.LastColumn(), g.LastRow());
    else if (host.FixAspectTicked())
        ResizeFixed(r, Hit, dx, dy, g.LastColumn(), g.LastRow(), AspectWidth, AspectHeight);
    else
        ResizeFree(r, Hit, dx, dy, g.LastColumn(), g.LastRow());
    // Scrolled while the frame is erased. The second DrawCropFrame asks the host for the geometry
    // again and so draws at the scrolled position.
    AutoScroll(r, host);
    host.ShowCropPreview(r);
    DrawCropFrame(r, host);
}

// ---- placing ---------------------------------------------------------------

void CropEditor::ClampToPicture(CropRect& r, CropHost& host)
{
    const ViewerGeometry g = host.Viewer();
    // A frame that could not be decoded has no picture to clamp to: the
    // rectangle keeps its place and size for the next frame that has one.
    if (g.DstWidth < 1 || g.DstHeight < 1)
        return;
    // The qualifier is needed: the plain name would find this member, which hides the free
    // function.
    frameloom::ClampToPicture(r, g.LastColumn(), g.LastRow());
}

void CropEditor::CentreOnRect(CropRect& r, CropHost& host)
{
    // Centring also ties the rectangle to the frame shown, so FollowViewer moves a shown
    // rectangle's Frame along with the slider.
    r.Frame = host.SourceSliderPosition();
    host.PlaceViewerAt(CentreOffset(r, host.Viewer()));
}

void CropEditor::AutoScroll(const CropRect& r, CropHost& host)
{
    const QPoint shift = AutoScrollShift(r, host.Viewer());
    if (!shift.isNull())
        host.ScrollViewerBy(shift);
}

void CropEditor::placeOnCurrentFrame(CropRect& r, CropHost& host)
{
    // Clamped first, so that the centring and the preview use the final rectangle. The single draw
    // at the end toggles, so it makes the frame visible only if it was not already drawn.
    ClampToPicture(r, host);
    CentreOnRect(r, host);
    host.ShowCropPreview(r);
    DrawCropFrame(r, host);
}

void CropEditor::FollowViewer(CropHost& host)
{
    if (CropRect* r = ShownRect())
        placeOnCurrentFrame(*r, host);
}

// ---- marking -----------------------------------------------------------------

void CropEditor::MarkStart(CropHost& host)
{
    if (host.IsCutButtonDown(CropButton::Start))
        press(CropButton::Start, host);
    else
        commit(CropButton::Start, host);
}

void CropEditor::MarkEnd(CropHost& host)
{
    if (host.IsCutButtonDown(CropButton::End))
        press(CropButton::End, host);
    else
        commit(CropButton::End, host);
}

bool CropEditor::Release(CropButton which, CropHost& host)
{
    if (!host.IsCutButtonDown(which))
        return false;
    // Set up before the call, because MarkStart and MarkEnd read the button: still down, it would
    // start a press instead of a commit.
    host.SetCutButtonDown(which, false);
    if (which == CropButton::Start)
        MarkStart(host);
    else
        MarkEnd(host);
    return true;
}

void CropEditor::recordFrame(CropRect& r, CropHost& host)
{
    const int zoom = host.ZoomChoice();
    // A choice of 0 or less is recorded as 1.
    r.Zoom = zoom > 0 ? zoom : 1;
    r.Frame = host.SourceSliderPosition();
    const ViewerGeometry g = host.Viewer();
    r.ImageWidth = static_cast<int>(g.SrcWidth);
    r.ImageHeight = static_cast<int>(g.SrcHeight);
}

void CropEditor::TakeShownFrame(CropButton which, CropHost& host)
{
    CropRect& r = Rect(which);
    if (r.Shown || !host.ViewerHasPictureList())
        return;
    // Clamped before recording, as the rectangle may come from a larger picture. Unlike a commit,
    // this leaves Marked alone and does not switch to the output frame.
    ClampToPicture(r, host);
    recordFrame(r, host);
}

void CropEditor::commit(CropButton which, CropHost& host)
{
    // Committing the other button while pressing this one shows the output
    // frame, and showing a frame releases every marking button: that must not
    // commit the button being pressed, which would take the current frame
    // without asking. Keep it down instead.
    if (pressing_ && *pressing_ == which) {
        host.SetCutButtonDown(which, true);
        return;
    }
    CropRect& r = Rect(which);
    r.Marked = true;
    host.SetPosLabelsVisible(false, false);
    recordFrame(r, host);
    // A shown rectangle has its frame on the viewer, and this draw erases it. For one not shown,
    // the same call would draw it.
    if (r.Shown)
        DrawCropFrame(r, host);
    // Cleared before ShowOutputFrame, so that a FollowViewer during that call no longer finds this
    // rectangle.
    r.Shown = false;
    if (which == CropButton::End) {
        host.ClearSequenceCommon();
        // Pressing End had narrowed the size buttons to the current one; they all come back only
        // while the sequence is empty.
        if (host.CurrentSequenceEmpty())
            host.SetSizeButtons(CropSizeButtons::AllOn);
    }
    host.ShowOutputFrame();
}

void CropEditor::press(CropButton which, CropHost& host)
{
    CropRect& r = Rect(which);
    r.Marked = true;
    const bool movie = host.IsMovieMode();
    if (which == CropButton::End)
        host.SetPosLabelsVisible(true, movie);
    // With a limit of 100, 96 edited frames and 5 to create, the press is refused and the button
    // goes up again without a commit.
    if (host.FrameLimit() < host.FramesToCreate() + host.EditedFrameCount()) {
        host.SetCutButtonDown(which, false);
        host.WarnFrameLimit();
        return;
    }
    const CropButton o = other(which);
    if (host.IsCutButtonDown(o)) {
        // The earlier value is kept and put back, so a press running inside another does not end
        // the outer one's protection.
        const std::optional<CropButton> outer = pressing_;
        pressing_ = which;
        // Put up before the commit, so that a Release of it while the output frame is being shown
        // finds it up and does not commit it twice.
        host.SetCutButtonDown(o, false);
        commit(o, host);
        host.SetCutButtonDown(which, true);
        pressing_ = outer;
    }
    // Set before bringIntoView, whose zoom and slider branches draw nothing themselves: a
    // FollowViewer that follows from them must find this rectangle.
    r.Shown = true;
    // Committing the other rectangle has hidden the labels, so they are shown again.
    host.SetPosLabelsVisible(true, movie);
    UpdatePosLabels(host);
    bringIntoView(which, host);
    // Taken from StartRect for End too, so the end rectangle starts with the start's ratio. These
    // are differences of edges, one less than the size: columns 0 to 255 give 255.
    AspectWidth = StartRect.Right - StartRect.Left;
    AspectHeight = StartRect.Bottom - StartRect.Top;
    if (which == CropButton::End)
        host.SetSizeButtons(CropSizeButtons::CurrentOnly);
}

void CropEditor::bringIntoView(CropButton which, CropHost& host)
{
    CropRect& r = Rect(which);
    bool& fresh = which == CropButton::Start ? StartFresh : EndFresh;
    // For a rectangle on frame 12 with the slider on 30, the user is asked: yes moves the
    // rectangle to 30, no moves the slider back to 12. A fresh rectangle skips the question, and
    // fresh is a reference, so clearing it clears the member.
    if (fresh) {
        fresh = false;
        placeOnCurrentFrame(r, host);
    } else if (host.SourceSliderPosition() == r.Frame) {
        host.SelectZoomNearest(r.Zoom);
    } else if (host.ConfirmTakeCurrentFrame(which)) {
        r.Frame = host.SourceSliderPosition();
        placeOnCurrentFrame(r, host);
    } else {
        host.MoveSourceSlider(r.Frame);
    }
}

void CropEditor::FixAspect(CropHost& host)
{
    const CropRect* r = nullptr;
    if (host.IsCutButtonDown(CropButton::Start))
        r = &StartRect;
    else if (host.IsCutButtonDown(CropButton::End))
        r = &EndRect;
    // With both buttons up the ratio stays as it was. A new one lasts until the next completed
    // press or ResetFrameSize takes the start's again.
    if (!r)
        return;
    AspectWidth = r->Right - r->Left;
    AspectHeight = r->Bottom - r->Top;
}

void CropEditor::ResetFrameSize(CropHost& host)
{
    FrameSizeInput in;
    in.large = host.IsLargeSelected();
    in.viewer = host.Viewer();
    in.hasPicture = host.ViewerHasPictureList();
    in.viewWidth = host.ViewArea().width();
    in.viewHeight = host.ViewArea().height();
    in.startImageHeight = StartRect.ImageHeight;
    const int zoom = host.ZoomChoice();
    in.zoom = zoom > 0 ? zoom : 100;
    const QPoint extent = ResetFrameSizeExtent(in);
    if (CropRect* r = ShownRect()) {
        // Erases the frame at its old size, so it must come before Right and Bottom change.
        DrawCropFrame(*r, host);
        // The extent is the frame's size in viewer pixels; Right and Bottom
        // are its last column and row, which belong to it.
        r->Right = r->Left + std::max(1, extent.x()) - 1;
        // A height of 64 from Top 10 gives Bottom 73; a height of 0 counts as 1, so Bottom never
        // falls above Top.
        r->Bottom = r->Top + std::max(1, extent.y()) - 1;
        host.ShowCropPreview(*r);
        DrawCropFrame(*r, host);
    }
    AspectWidth = StartRect.Right - StartRect.Left;
    AspectHeight = StartRect.Bottom - StartRect.Top;
}

void CropEditor::ResetCropRects(CropHost& host)
{
    const bool has = host.ViewerHasPictureList();
    const ViewerGeometry g = host.Viewer();
    // Without a picture list the bitmap size is passed as 0 by 0. Buttons and fresh flags are not
    // touched here; DropEditing resets those.
    StartRect = DefaultCropRect(host.IsLargeSelected(), has ? g.BitmapWidth : 0, has ? g.BitmapHeight : 0);
    EndRect = StartRect;
}

void CropEditor::DropEditing(CropHost& host)
{
    for (CropButton which : {CropButton::Start, CropButton::End}) {
        // Only the button state is set, without MarkStart or MarkEnd, so no frame or zoom is
        // recorded.
        host.SetCutButtonDown(which, false);
        Rect(which).Shown = false;
    }
    host.SetPosLabelsVisible(false, false);
    // The remembered frames may belong to sources now gone, so the next press takes the current
    // frame without asking.
    StartFresh = true;
    EndFresh = true;
}

}  // namespace frameloom
