// The crop editor on the main window: the window side of CropHost (the
// viewer LeadIn, the marking buttons, the labels) and the crop handlers.
// The editing logic itself is CropEditor's.

#include "app/form1.h"

#include "app/picture_display.h"

#include "app/messages.h"
#include "generate/crop_to_picture.h"
#include "ui/picture_view.h"
#include "ui/bevel_panel.h"
#include "ui/picture_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>

namespace frameloom {

namespace {

enum CropCaution : int { kCautionFramesOverLimit = 5 };
enum CropPen : int { kCropPenWidth = 2 };

// The default shape leaves the switch and gives the arrow. SetViewerPointer handles that shape
// itself, so the arrow is only a fallback.
Qt::CursorShape CursorOf(PointerShape shape)
{
    switch (shape) {
    case PointerShape::SizeNwSe: return Qt::SizeFDiagCursor;
    case PointerShape::SizeNs: return Qt::SizeVerCursor;
    case PointerShape::SizeNeSw: return Qt::SizeBDiagCursor;
    case PointerShape::SizeWe: return Qt::SizeHorCursor;
    case PointerShape::Move: return Qt::SizeAllCursor;
    case PointerShape::Default: break;
    }
    return Qt::ArrowCursor;
}

// Lets CropEditor reach the window only through the CropHost interface. It holds a reference to
// the form and no state of its own, so the form has to outlive it; the drawn frame is kept in the
// form's drawnCropFrame_.
class Form1CropHost final : public CropHost {
public:
    explicit Form1CropHost(TForm1& form) : f_(form) {}

    // A snapshot: after ScrollViewerBy or PlaceViewerAt the destination values in an earlier copy
    // are out of date. Source and bitmap sizes are both taken from the viewer's picture.
    ViewerGeometry Viewer() const override
    {
        const PictureView* v = f_.LeadIn;
        ViewerGeometry g;
        g.DstLeft = v->DstLeft();
        g.DstTop = v->DstTop();
        g.DstWidth = v->DstWidth();
        g.DstHeight = v->DstHeight();
        g.ControlWidth = v->width();
        g.ControlHeight = v->height();
        g.PanelWidth = f_.PanelIn->width();
        g.PanelHeight = f_.PanelIn->height();
        g.SrcWidth = g.BitmapWidth = v->Picture().width();
        g.SrcHeight = g.BitmapHeight = v->Picture().height();
        return g;
    }
    bool ViewerHasPictureList() const override { return f_.Work().sourceViewerHasList && f_.LeadIn->HasPicture(); }
    // A different shape replaces the stored one, so the viewer has at most one crop frame. Passing
    // shape A, then B, then B again leaves none, not A.
    void InvertCropFrame(const CropFrameShape& shape) override
    {
        // The viewer keeps the frame as an overlay; toggling the same shape
        // removes it, as drawing it twice in inverting mode does.
        if (f_.drawnCropFrame_ && *f_.drawnCropFrame_ == shape)
            f_.drawnCropFrame_.reset();
        else
            f_.drawnCropFrame_ = shape;
        f_.renderCropFrame();
    }
    // Moves the picture relative to where it is. A clip that is set moves by the same shift, so
    // the same part of the picture stays visible; an empty clip is left empty.
    void ScrollViewerBy(QPoint shift) override
    {
        PictureView* v = f_.LeadIn;
        v->SetDstRect(QRect(v->DstLeft(), v->DstTop(), v->DstWidth(), v->DstHeight()).translated(shift));
        if (!v->DstClip().isEmpty())
            v->SetDstClip(v->DstClip().translated(shift));
    }
    // Moves the picture to an absolute position, keeping its size. Unlike a scroll, this puts the
    // clip's corner on the same point: offset (-20, 5) places both corners at (-20, 5), whatever
    // distance lay between them before.
    void PlaceViewerAt(QPoint offset) override
    {
        PictureView* v = f_.LeadIn;
        v->SetDstRect(QRect(offset, QSize(v->DstWidth(), v->DstHeight())));
        if (!v->DstClip().isEmpty())
            v->SetDstClip(QRect(offset, v->DstClip().size()));
    }
    void SetViewerPointer(PointerShape shape) override
    {
        // Unsetting the cursor lets the viewer take its parent's again, where setting an arrow
        // would override it.
        if (shape == PointerShape::Default)
            f_.LeadIn->unsetCursor();
        else
            f_.LeadIn->setCursor(CursorOf(shape));
    }
    void ShowCropPreview(const CropRect& r) override { f_.ShowCropPreview(r); }

    bool IsCutButtonDown(CropButton which) const override { return button(which)->isChecked(); }
    // setChecked emits no clicked signal, so changing a button from here does not run abbCutSClick
    // or abbCutEClick again.
    void SetCutButtonDown(CropButton which, bool down) override { button(which)->setChecked(down); }
    void SetPosLabels(const QString& start, const QString& end) override
    {
        f_.Status().SetCropPositions(start, end);
    }
    void SetPosLabelsVisible(bool start, bool end) override
    {
        f_.Status().ShowCropPositions(start, end);
    }
    bool FixAspectTicked() const override { return f_.ckFix->isChecked(); }
    int ZoomChoice() const override { return ZoomFromText(f_.cbScale->currentText()); }
    int SourceSliderPosition() const override { return f_.tbInFrame->value(); }
    void MoveSourceSlider(int frame) override { f_.GoToSourceFrame(frame); }
    void SelectZoomNearest(int zoom) override { f_.SelectZoomNearest(zoom); }

    bool IsMovieMode() const override { return f_.Work().workMode == WorkMode::Movie; }
    bool IsLargeSelected() const override { return f_.LargeIsCurrent(); }
    int FrameLimit() const override { return f_.Work().frameLimit; }
    // The number is read with the same parser as the zoom text; a negative result is raised to 0.
    int FramesToCreate() const override { return std::max(0, ZoomFromText(f_.MkFrm->text())); }  // 0 when none
    int EditedFrameCount() const override { return f_.Work().outputSequences.Current().Count(); }
    bool CurrentSequenceEmpty() const override { return f_.Work().outputSequences.Current().IsEmpty(); }
    QSize ViewArea() const override { return {f_.Work().settings.viewWidth, f_.Work().settings.viewHeight}; }

    void WarnFrameLimit() override { ShowCaution(f_.Work().Modal(), f_.Work().catalog, kCautionFramesOverLimit); }
    bool ConfirmTakeCurrentFrame(CropButton which) override
    {
        return f_.Work().Modal().Confirm(which == CropButton::Start ? f_.Work().catalog.startPosQuestion
                                                             : f_.Work().catalog.endPosQuestion);
    }
    void ShowOutputFrame() override { f_.Output().ShowFrame(); }
    void ClearSequenceCommon() override { f_.Output().ClearSequenceCommon(); }
    void SetSizeButtons(CropSizeButtons state) override
    {
        f_.Sizes().SetState(state == CropSizeButtons::AllOn ? kSizeAllOn : kSizeCurrentOnly);
    }

private:
    PictureButton* button(CropButton which) const
    {
        return which == CropButton::Start ? f_.abbCutS : f_.abbCutE;
    }
    TForm1& f_;
};

}  // namespace

// Rebuilds the whole overlay from drawnCropFrame_. Clearing comes first, so repeated calls do not
// pile up lines, and without a stored shape the overlay simply stays empty.
void TForm1::renderCropFrame()
{
    LeadIn->ClearOverlay();
    if (!drawnCropFrame_)
        return;
    // The viewer's pen is shared: draw the frame with its own and put the
    // previous one back.
    const int mode = LeadIn->DrawMode();
    const QColor colour = LeadIn->DrawPenColor();
    const int width = LeadIn->DrawPenWidth();
    LeadIn->SetDrawMode(kDrawInvert);
    LeadIn->SetDrawPenColor(Qt::white);
    LeadIn->SetDrawPenWidth(kCropPenWidth);
    const CropFrameShape& s = *drawnCropFrame_;
    LeadIn->DrawLine(s.L, s.T, s.R, s.T);
    LeadIn->DrawLine(s.L, s.B, s.R, s.B);
    LeadIn->DrawLine(s.L, s.T, s.L, s.B);
    LeadIn->DrawLine(s.R, s.T, s.R, s.B);
    // QRect::right() is left + width - 1, so the far edges are computed here instead: a handle at
    // left 10 with width 6 is passed as 10 to 16, not 10 to 15.
    for (const QRect& h : s.handles)
        LeadIn->DrawRectangle(h.left(), h.top(), h.left() + h.width(), h.top() + h.height());
    LeadIn->SetDrawMode(mode);
    LeadIn->SetDrawPenColor(colour);
    LeadIn->SetDrawPenWidth(width);
}

// Removes the frame whatever its shape, where toggling needs the identical shape to do so. The
// Shown flags of the crop rectangles are not touched.
void TForm1::WipeCropFrame()
{
    drawnCropFrame_.reset();
    renderCropFrame();
}

void TForm1::DrawCropFrame(const CropRect& r)
{
    cropEditor.DrawCropFrame(r, *cropHost_);
}

void TForm1::UpdatePosLabels()
{
    cropEditor.UpdatePosLabels(*cropHost_);
}

// Cuts the rectangle out of the viewer's picture into LeadWk1 at the chosen zoom and current
// output size, then shows it through LeadGrWk. If the cut fails, the display keeps what it had.
// LeadGrWk is also the effect page's work picture, so its former content is lost; LeadWk1 is
// emptied again at the end.
void TForm1::ShowCropPreview(const CropRect& r)
{
    ImagingEngine viewer;
    viewer.SetBitmap(LeadIn->Picture());
    if (!CropToPicture(r, viewer, LeadWk1, ZoomFromText(cbScale->currentText()),
                       OutputFrameSize(LargeIsCurrent())))
        return;
    LeadGrWk.SetBitmap(LeadWk1.Bitmap());
    output_->ShowOnDisplay(LargeIsCurrent() ? FrameSize::Large : FrameSize::Small, LeadGrWk);
    LeadWk1.FreeBitmap();
}

void TForm1::abbCutSClick()
{
    cropEditor.MarkStart(*cropHost_);
}

void TForm1::abbCutEClick()
{
    cropEditor.MarkEnd(*cropHost_);
}

void TForm1::ckFixClick()
{
    cropEditor.FixAspect(*cropHost_);
}

void TForm1::abbAreaResizeClick()
{
    cropEditor.ResetFrameSize(*cropHost_);
}

void TForm1::LeadInOnMDown(int x, int y)
{
    cropEditor.MouseDown(x, y, *cropHost_);
}

void TForm1::LeadInOnMMove(int x, int y)
{
    cropEditor.MouseMove(x, y, *cropHost_);
}

// The release position is not passed on: MouseUp gets only the host, so the editor has to finish
// from what it already knows.
void TForm1::LeadInOnMUp(int, int)
{
    cropEditor.MouseUp(*cropHost_);
}

bool TForm1::ReleaseCropButton(CropButton which)
{
    return cropEditor.Release(which, *cropHost_);
}

// AsClicked and BothMarkings deal with both buttons. Any other value releases the end button only
// when releasing the start button returned false, so a successful start release leaves the end
// marking alone.
void TForm1::EndCropMarking(MarkingEnd how)
{
    if (how == MarkingEnd::AsClicked) {
        // A disabled button takes no click: it only goes up.
        for (const CropButton which : {CropButton::Start, CropButton::End}) {
            // The button is raised directly here, without the editor's release steps; an enabled
            // or already raised button goes through ReleaseCropButton.
            PictureButton* button = which == CropButton::Start ? abbCutS : abbCutE;
            if (button->isChecked() && !button->isEnabled())
                button->setChecked(false);
            else
                ReleaseCropButton(which);
        }
        return;
    }
    // The result is stored before the test so that the start button is released first in both
    // remaining modes.
    const bool started = ReleaseCropButton(CropButton::Start);
    if (how == MarkingEnd::BothMarkings || !started)
        ReleaseCropButton(CropButton::End);
}

// Refreshes the preview of the rectangle whose button is down; start wins if both are. Nothing
// happens when neither is down or the rectangle is not shown.
void TForm1::RedrawEditedCrop()
{
    const CropRect* r = nullptr;
    if (abbCutS->isChecked())
        r = &cropEditor.StartRect;
    else if (abbCutE->isChecked())
        r = &cropEditor.EndRect;
    if (!r || !r->Shown)
        return;
    // Frame drawing toggles, so with this frame on the viewer the first call takes it off and the
    // one after the preview puts it back. Dropping either call would leave the frame in the
    // opposite state.
    DrawCropFrame(*r);
    ShowCropPreview(*r);
    DrawCropFrame(*r);
}

// Makes both rectangles cover a whole picture of the given size, unmarked.
void TForm1::ResetCropToSize(QSize startRect)
{
    CropRect& s = cropEditor.StartRect;
    s.Left = 0;
    s.Top = 0;
    // Right and Bottom are inclusive: a 320 x 240 size gives 319 and 239, while ImageWidth and
    // ImageHeight keep 320 and 240.
    s.Right = startRect.width() - 1;
    s.Bottom = startRect.height() - 1;
    s.ImageWidth = startRect.width();
    s.ImageHeight = startRect.height();
    s.Marked = false;
    // Copies the entire start rectangle, so the end one also takes over its Frame, Zoom and Shown
    // values, which are not reset here.
    cropEditor.EndRect = s;
}

void TForm1::connectCropHandlers()
{
    // The host must exist before anything below: the handlers dereference cropHost_, and the hooks
    // installed last keep a reference to this very object, so it must not be replaced without
    // installing them again.
    cropHost_ = std::make_unique<Form1CropHost>(*this);
    connect(abbCutS, &QAbstractButton::clicked, this, [this] { abbCutSClick(); });
    connect(abbCutE, &QAbstractButton::clicked, this, [this] { abbCutEClick(); });
    connect(abbAreaResize, &QAbstractButton::clicked, this, [this] { abbAreaResizeClick(); });
    connect(ckFix, &QCheckBox::clicked, this, [this] { ckFixClick(); });
    connect(LeadIn, &PictureView::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                if (button == Qt::LeftButton)
                    LeadInOnMDown(x, y);
            });
    // Moves are forwarded whatever buttons they report, while presses and releases count only for
    // the left one. A call to LeadInOnMMove therefore does not prove that a drag is going on.
    connect(LeadIn, &PictureView::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) { LeadInOnMMove(x, y); });
    connect(LeadIn, &PictureView::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                if (button == Qt::LeftButton)
                    LeadInOnMUp(x, y);
            });
    installSourceCropHooks();
}

// The source viewer's calls into the crop editor, around its frame and zoom
// changes. The viewer repaints its picture in between, which removes a
// drawn frame, so each "after" step starts from a clean overlay.
void TForm1::installSourceCropHooks()
{
    // The hooks outlive this call. Capturing these references reaches the form, editor and host
    // themselves, not locals of this function.
    TForm1& f = *this;
    CropEditor& e = cropEditor;
    CropHost& host = *cropHost_;
    // Picks the rectangle by its Shown flag, not by the buttons, and prefers the end one; null
    // means none is shown. It is a local object, so followViewer must capture it by value.
    auto edited = [&e]() -> CropRect* {
        if (e.EndRect.Shown)
            return &e.EndRect;
        if (e.StartRect.Shown)
            return &e.StartRect;
        return nullptr;
    };
    f.sourceCropHooks.resetCropRects = [&e, &host] { e.ResetCropRects(host); };
    f.sourceCropHooks.dropEditing = [&f, &e, &host] {
        e.DropEditing(host);
        f.WipeCropFrame();
    };
    // Lowers frame numbers beyond the last frame, with the limit itself never under 1: for
    // lastFrame 8, frame 12 becomes 8 and frame 3 stays; for lastFrame 0, frame 12 becomes 1.
    f.sourceCropHooks.limitFrames = [&e](int lastFrame) {
        for (CropRect* r : {&e.StartRect, &e.EndRect})
            r->Frame = std::min(r->Frame, std::max(lastFrame, 1));
    };
    // Toggles the frame of each shown rectangle. One whose button is still down keeps its Shown
    // flag, which is how followViewer later finds it and draws it again.
    f.sourceCropHooks.hideShownFrames = [&f, &e] {
        const std::pair<CropRect*, PictureButton*> rects[] = {{&e.EndRect, f.abbCutE}, {&e.StartRect, f.abbCutS}};
        for (const auto& [r, button] : rects) {
            if (!r->Shown)
                continue;
            f.DrawCropFrame(*r);
            if (!button->isChecked())
                r->Shown = false;
        }
    };
    // The wipe guarantees that the closing toggle draws the frame and does not remove it. Clamping
    // precedes the other steps so that centring, preview and frame all work from the limited
    // rectangle.
    f.sourceCropHooks.followViewer = [&f, &e, &host, edited] {
        f.WipeCropFrame();
        if (CropRect* r = edited()) {
            e.ClampToPicture(*r, host);
            e.CentreOnRect(*r, host);
            f.ShowCropPreview(*r);
            f.DrawCropFrame(*r);
        }
    };
    // Stores the zoom in the rectangle being marked, start first. With neither button down both
    // rectangles keep their zoom.
    f.sourceCropHooks.zoomChosen = [&f, &e](int zoom) {
        if (f.abbCutS->isChecked())
            e.StartRect.Zoom = zoom;
        else if (f.abbCutE->isChecked())
            e.EndRect.Zoom = zoom;
    };
    // Toggles the shown frame before the viewer changes scale; afterZoom draws it anew.
    f.sourceCropHooks.beforeZoom = [&f, &e] {
        if (CropRect* r = e.ShownRect())
            f.DrawCropFrame(*r);
    };
    // Only a zoom made by the user clamps the rectangle to the picture; otherwise its coordinates
    // are used as they stand for the preview and the frame.
    f.sourceCropHooks.afterZoom = [&f, &e, &host](bool byUser) {
        f.WipeCropFrame();
        if (CropRect* r = e.ShownRect()) {
            if (byUser)
                e.ClampToPicture(*r, host);
            f.ShowCropPreview(*r);
            f.DrawCropFrame(*r);
        }
    };
}

}  // namespace frameloom
