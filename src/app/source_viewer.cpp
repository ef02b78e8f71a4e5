/*
 * Shows one source frame in three nested widgets: a fixed area, a clip panel sized and moved to
 * suit the picture, and the picture view filling the clip. A caller may hold repaints while it
 * picks a frame; Show then sets zoom and picture, places the clip and lets repaints go. The crop
 * frame is kept in cropFrame_, which only the toggle and wipe methods change, and is redrawn from
 * there as an overlay. Mouse events of the view are passed on as signals without button or
 * modifiers.
 */
#include "app/source_viewer.h"

#include "app/picture_display.h"
#include "engine/imaging_engine.h"
#include "source/viewer_layout.h"
#include "ui/bevel_panel.h"
#include "ui/chrome_colors.h"
#include "ui/picture_view.h"

#include <QLabel>

#include <utility>

namespace frameloom {

namespace {

enum ViewerLook : int {
    kScaleMode = 3,
    kPaintSizeMode = 4,
    kStartZoom = 100,
    kCropPenWidth = 2,
    kCropEdgeWidth = 4,  // the dark line under the coloured one: one pixel beside it on either side
};

// The dark edge beside the crop frame's colour.
constexpr QRgb kCropEdgeColour = qRgb(0, 0, 0);

Qt::CursorShape cursorOf(PointerShape shape)
{
    // No default label, so a compiler can warn when a new shape is not handled here.
    switch (shape) {
    case PointerShape::SizeNwSe:
        return Qt::SizeFDiagCursor;
    case PointerShape::SizeNs:
        return Qt::SizeVerCursor;
    case PointerShape::SizeNeSw:
        return Qt::SizeBDiagCursor;
    case PointerShape::SizeWe:
        return Qt::SizeHorCursor;
    case PointerShape::Move:
        return Qt::SizeAllCursor;
    case PointerShape::Default:
        break;
    }
    return Qt::ArrowCursor;
}

}  // namespace

// Each panel is the parent of the next, so area_, clip_ and view_ must stay declared in this
// order: members are initialised in declaration order.
SourceViewer::SourceViewer(BevelPanel* page, ControlBuilder& build)
    : area_(build.Panel(page, "PanelIn", QRect(4, 4, 461, 286), ChromeColors::ViewFace(), PanelBevel::Lowered)),
      clip_(build.Panel(area_, "Panel10", QRect(1, 1, 459, 284), ChromeColors::ViewFace())),
      view_(build.Place(new PictureView(clip_), "LeadIn", QRect(0, 0, 459, 284))), notice_(new QLabel(area_))
{
    notice_->setObjectName(QStringLiteral("undecodedFrameNotice"));
    notice_->setGeometry(area_->rect().adjusted(1, 1, -1, -1));
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    // The notice lies over the view; mouse events pass through it to the widgets below.
    notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice_->hide();
    SetUpDisplay(view_);
    view_->SetScaleMode(kScaleMode);
    view_->SetPaintSizeMode(kPaintSizeMode);
    view_->SetDrawMode(kDrawNotXorPen);
    view_->SetDrawPenColor(QColor(255, 255, 255));
    view_->SetPaintZoomFactor(kStartZoom);
    view_->SetDrawPenWidth(1);
}

// A second call would make every mouse event arrive twice.
void SourceViewer::Connect()
{
    // The crop frame follows any button held down, not only the left one.
    connect(view_, &PictureView::mousePressed, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { emit buttonPressed(x, y); });
    connect(view_, &PictureView::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) { emit mouseMoved(x, y); });
    connect(view_, &PictureView::mouseReleased, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { emit buttonReleased(x, y); });
}

bool SourceViewer::HasPicture() const
{
    return view_->HasPicture();
}

const QImage& SourceViewer::Picture() const
{
    return view_->Picture();
}

void SourceViewer::HoldRepaints()
{
    view_->SetAutoRepaint(false);
}

void SourceViewer::ReleaseRepaints()
{
    view_->SetAutoRepaint(true);
}

void SourceViewer::Show(const ImagingEngine* frame, int zoom)
{
    view_->SetPaintZoomFactor(zoom);
    view_->ClearPicture();
    // A null frame or one without a bitmap leaves the view empty, which the caller can tell from
    // HasPicture.
    if (frame && frame->HasBitmap())
        view_->SetPicture(frame->Bitmap());
    view_->ForceRepaint();
    view_->SetAutoRepaint(true);
    // Any notice goes here, so a caller that wants one must set it after Show, as SourcePage does
    // for an undecoded frame.
    ShowNotice(QString());

    // The displayed size depends on zoom and picture, so it is read only after both are set.
    const ViewerPlacement place = PlaceViewer(area_->width(), area_->height(), view_->DstWidth(), view_->DstHeight());
    // Clip and view get the same size; only the clip moves within the area, the view staying at
    // the clip's origin.
    clip_->resize(place.width, place.height);
    view_->resize(place.width, place.height);
    clip_->move(place.left, place.top);
}

void SourceViewer::Clear()
{
    // Does not release held repaints and does not forget the crop frame.
    view_->ClearPicture();
    ShowNotice(QString());
}

void SourceViewer::ShowNotice(const QString& text)
{
    notice_->setText(text);
    notice_->setVisible(!text.isEmpty());
    // The notice and the clip panel are both children of the area, so it has to be raised to lie
    // on top.
    if (!text.isEmpty())
        notice_->raise();
}

QString SourceViewer::Notice() const
{
    return notice_->isVisible() ? notice_->text() : QString();
}

void SourceViewer::SetZoom(int zoom)
{
    view_->SetPaintZoomFactor(zoom);
}

ViewerGeometry SourceViewer::Geometry() const
{
    ViewerGeometry g;
    g.DstLeft = view_->DstLeft();
    g.DstTop = view_->DstTop();
    g.DstWidth = view_->DstWidth();
    g.DstHeight = view_->DstHeight();
    // Control means the picture view, which changes size with the picture; panel means the fixed
    // area around it.
    g.ControlWidth = view_->width();
    g.ControlHeight = view_->height();
    g.PanelWidth = area_->width();
    g.PanelHeight = area_->height();
    // The whole picture is the source, so source and bitmap sizes are the same.
    g.SrcWidth = g.BitmapWidth = view_->Picture().width();
    g.SrcHeight = g.BitmapHeight = view_->Picture().height();
    return g;
}

void SourceViewer::ScrollBy(QPoint shift)
{
    // Starts from where the picture really is, so a shift that the scroll limits cut short does
    // not add up: at -100, a shift of -20 asks for -120.
    PlaceAt(QPoint(view_->DstLeft(), view_->DstTop()) + shift);
}

void SourceViewer::PlaceAt(QPoint offset)
{
    // The view keeps the picture within its scroll range: the clip follows
    // where the picture went, not where it was asked to go.
    view_->SetDstRect(QRect(offset, QSize(view_->DstWidth(), view_->DstHeight())));
    // An empty clip means none is set and is left so; otherwise it keeps its size and moves along.
    if (!view_->DstClip().isEmpty())
        view_->SetDstClip(QRect(QPoint(view_->DstLeft(), view_->DstTop()), view_->DstClip().size()));
}

void SourceViewer::SetPointer(PointerShape shape)
{
    // Unsetting lets the view take its parent's cursor again instead of fixing an arrow.
    if (shape == PointerShape::Default)
        view_->unsetCursor();
    else
        view_->setCursor(cursorOf(shape));
}

void SourceViewer::ToggleCropFrame(const CropFrameShape& shape)
{
    // The same frame twice leaves nothing; a different one replaces the first without its having
    // to be removed.
    if (cropFrame_ && *cropFrame_ == shape)
        cropFrame_.reset();
    else
        cropFrame_ = shape;
    renderCropFrame();
}

void SourceViewer::WipeCropFrame()
{
    cropFrame_.reset();
    renderCropFrame();
}

void SourceViewer::renderCropFrame()
{
    // The overlay is rebuilt from nothing each time, so no more than one frame is ever on it.
    view_->ClearOverlay();
    if (!cropFrame_)
        return;
    // The frame in its rectangle's colour over a dark line twice as wide:
    // the colour tells the start frame from the end frame, the dark edge
    // keeps it visible on a picture of that colour. The viewer's pen is
    // shared: draw with its own and put the previous one back.
    const int mode = view_->DrawMode();
    const QColor colour = view_->DrawPenColor();
    const int width = view_->DrawPenWidth();
    view_->SetDrawMode(kDrawCopyPen);
    const CropFrameShape& s = *cropFrame_;
    // The order matters: the dark line drawn second would cover the colour.
    const std::pair<QRgb, int> pens[] = {{kCropEdgeColour, kCropEdgeWidth}, {s.colour, kCropPenWidth}};
    for (const auto& [penColour, penWidth] : pens) {
        view_->SetDrawPenColor(QColor(penColour));
        view_->SetDrawPenWidth(penWidth);
        view_->DrawLine(s.L, s.T, s.R, s.T);
        view_->DrawLine(s.L, s.B, s.R, s.B);
        view_->DrawLine(s.L, s.T, s.L, s.B);
        view_->DrawLine(s.R, s.T, s.R, s.B);
        // The far corner is left plus width, since QRect::right() is one less: a handle at 10 that
        // is 8 wide runs to 18, not 17.
        for (const QRect& h : s.handles)
            view_->DrawRectangle(h.left(), h.top(), h.left() + h.width(), h.top() + h.height());
    }
    view_->SetDrawMode(mode);
    view_->SetDrawPenColor(colour);
    view_->SetDrawPenWidth(width);
}

}  // namespace frameloom
