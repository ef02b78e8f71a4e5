/*
 * Composites the rendered text onto the current frame, shows the result scaled, and lets the mouse
 * move the text and a travel's end. Both places are kept in preview pixels and turned into frame
 * pixels by TextFramePosition whenever a position in the frame is needed. Draw renews the rendered
 * text and the size of the rectangles; hit tests, outlines and motion places then work from what
 * it left. The mouse handlers change a rectangle and emit textMoved but do not redraw, so the new
 * place shows at the next Draw.
 */
#include "app/text_preview.h"

#include "app/picture_display.h"
#include "app/workspace.h"
#include "effects/reduction_table.h"
#include "ui/bevel_panel.h"
#include "ui/chrome_colors.h"
#include "ui/picture_view.h"

namespace frameloom {

namespace {

// White in the mask means no text, and alpha is ignored. Points outside the mask count as
// uncovered, so drawOutline can ask about neighbours beyond its edges.
bool Covered(const QImage& mask, int x, int y)
{
    return x >= 0 && y >= 0 && x < mask.width() && y < mask.height() && (mask.pixel(x, y) & 0xffffff) != 0xffffff;
}

}  // namespace

TextPreview::TextPreview(BevelPanel* page, Workspace& work, ControlBuilder& build) : work_(work)
{
    BevelPanel* area =
        build.Panel(page, "TextPnl3", QRect(4, 4, 461, 127), ChromeColors::ViewFace(), PanelBevel::Lowered);
    BevelPanel* frame = build.Panel(area, "Panel26", QRect(8, 8, 444, 111), ChromeColors::ViewFace());
    view_ = build.Place(new PictureView(frame), "LeadFont", QRect(0, 0, 444, 111));
    SetUpDisplay(view_);
}

void TextPreview::Connect()
{
    connect(view_, &PictureView::mousePressed, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { MousePressed(x, y); });
    connect(view_, &PictureView::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) { MouseMoved(x, y); });
    connect(view_, &PictureView::mouseReleased, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { MouseReleased(); });
    // Without tracking Qt reports moves only while a button is down, and the hover test that must
    // come before a grab would not run.
    view_->setMouseTracking(true);
}

QSize TextPreview::frameSize() const
{
    // The frame the preview shows: the stored frame height (and, before the
    // first size toggle, the stored width) need not be the frames' own, and
    // mapping with them would draw the text away from where it is taken.
    const OutputSequence& sequence = work_.outputSequences.Current();
    if (!sequence.IsEmpty()) {
        const QSize shown = sequence.EditedFrame(sequence.CurrentIndex()).size();
        if (!shown.isEmpty())
            return shown;
    }
    // Reached with an empty sequence or a null frame image.
    return {work_.outputSequences.FrameWidth(), work_.outputSequences.FrameHeight()};
}

QPoint TextPreview::onPicture(int x, int y) const
{
    return {x - view_->DstLeft(), y - view_->DstTop()};
}

void TextPreview::Draw(const QStringList& lines, const TextStyle& style, std::optional<MotionStep> step, bool guides)
{
    const bool grey = ReductionItem(work_.appliedEffect.reduction) == ReductionItem::Grey;
    // Rendered before anything is placed: PlaceInFrame measures the ink of rendered_, and
    // drawOutline reads its mask.
    rendered_ = PrepareTextLayer(lines, style, grey);

    const OutputSequence& sequence = work_.outputSequences.Current();
    ImagingEngine frame;
    frame.SetBitmap(sequence.EditedFrame(sequence.CurrentIndex()));
    PrepareFrameForText(frame);

    const QPointF at = PlaceInFrame(motionKind_ == TextMotionKind::Still ? std::nullopt : step);
    CompositeText(frame, rendered_, int(at.x()), int(at.y()));
    const QSize textSize(rendered_.Width(), rendered_.Height());
    placement_ = WithTextSize(placement_, textSize, frameSize(), view_->size());
    if (motionKind_ == TextMotionKind::Travel) {
        // Runs after placement_ has its new text size, because the end starts as a copy of it.
        if (!endPlaced_)
            placeEndBeside();
        endPlacement_ = WithTextSize(endPlacement_, textSize, frameSize(), view_->size());
    }
    if (motionKind_ != TextMotionKind::Still && guides) {
        // The places are guides for placing: the preview shows them, the
        // frames (and the unit view) do not get them.
        ImagingEngine shown;
        shown.SetBitmap(frame.Bitmap());
        const QPointF start = FramePosition();
        drawOutline(shown, QPoint(int(start.x()), int(start.y())));
        if (motionKind_ == TextMotionKind::Travel)
            drawOutline(shown, Motion().to);
        ShowScaled(shown, view_);
    } else {
        ShowScaled(frame, view_);
    }
    // Sends the frame without outlines; with no frame there is nothing to send.
    if (frame.HasBitmap())
        emit work_.previewChanged(SelectedTabIndex::Text, frame.Bitmap());
}

QPointF TextPreview::PlaceInFrame(std::optional<MotionStep> step) const
{
    const QPointF start = FramePosition();
    if (!step)
        return start;
    // The places of the whole run are worked out on each call and the step picks one. An index
    // outside them falls back to the start.
    const std::vector<QPoint> places =
        MotionPlaces(Motion(), QPoint(int(start.x()), int(start.y())), TextInk(rendered_), frameSize(), step->frames);
    if (step->index < 0 || step->index >= int(places.size()))
        return start;
    return QPointF(places[std::size_t(step->index)]);
}

void TextPreview::drawOutline(ImagingEngine& frame, QPoint place) const
{
    QImage picture = frame.Bitmap();
    const QImage mask = rendered_.mask.Bitmap();
    if (picture.isNull() || mask.isNull())
        return;
    // setPixel takes a palette index on indexed images, so the picture must be in a direct colour
    // format before colours are written.
    picture = picture.convertToFormat(QImage::Format_RGB888);
    // Runs one pixel past the mask on each side, since the outline lies outside the glyphs: with a
    // mask 10 wide, x goes from -1 to 10, and a glyph pixel in column 9 gets its right edge at 10.
    for (int y = -1; y <= mask.height(); ++y)
        for (int x = -1; x <= mask.width(); ++x) {
            const QPoint p = place + QPoint(x, y);
            if (Covered(mask, x, y) || !picture.rect().contains(p))
                continue;
            if (Covered(mask, x - 1, y) || Covered(mask, x + 1, y) || Covered(mask, x, y - 1)
                || Covered(mask, x, y + 1))
                picture.setPixel(p, ~picture.pixel(p) | 0xff000000u);
        }
    frame.SetBitmap(picture);
}

void TextPreview::Clear()
{
    view_->ClearPicture();
}

void TextPreview::ShowBlank(const QImage& blank)
{
    view_->SetPicture(blank);
}

bool TextPreview::HasPicture() const
{
    return view_->HasPicture();
}

void TextPreview::FitToSize(FrameSize size)
{
    // Other sizes give a square on the current height, so a view of 444 by 111 becomes 111 by 111.
    if (size == FrameSize::Large)
        view_->setGeometry(view_->parentWidget()->contentsRect());
    else
        view_->resize(view_->height(), view_->height());
}

void TextPreview::SetTextOrigin(int left, int top)
{
    // Only the corner is set; the far edges are renewed by WithTextSize in the next Draw.
    placement_.left = left;
    placement_.top = top;
    // The end is placed beside the start again when travel next shows it.
    endPlaced_ = false;
}

QPointF TextPreview::FramePosition() const
{
    return TextFramePosition(placement_, frameSize(), view_->size());
}

void TextPreview::SetMotionKind(TextMotionKind kind)
{
    motionKind_ = kind;
}

void TextPreview::SetEndOrigin(int left, int top)
{
    endPlacement_.left = left;
    endPlacement_.top = top;
    // Keeps the next Draw from putting the end beside the start again.
    endPlaced_ = true;
}

void TextPreview::placeEndBeside()
{
    endPlacement_ = placement_;
    endPlacement_.left = placement_.left + view_->width() / 2;
    // Shifts the right edge as far as the left, keeping the width: in a view 444 wide, a start
    // from 10 to 110 gives an end from 232 to 332. From then on dragging the start leaves the end
    // where it is.
    endPlacement_.right += endPlacement_.left - placement_.left;
    endPlaced_ = true;
}

TextMotion TextPreview::Motion() const
{
    TextMotion motion;
    motion.kind = motionKind_;
    if (motionKind_ == TextMotionKind::Travel) {
        const QPointF end = TextFramePosition(endPlacement_, frameSize(), view_->size());
        motion.to = QPoint(int(end.x()), int(end.y()));
    }
    return motion;
}

TextPreview::Target TextPreview::targetAt(QPoint point) const
{
    // The outlined end lies over the text: it is taken first.
    if (motionKind_ == TextMotionKind::Travel && endPlaced_ && HitTextRect(endPlacement_, point))
        return Target::End;
    return HitTextRect(placement_, point) ? Target::Start : Target::None;
}

void TextPreview::MousePressed(int x, int y)
{
    drag_.dragging = true;
    // Relies on the target found by the last move before the press. With None the offset below is
    // still computed, but MouseMoved does not use it.
    drag_.grabbed = drag_.moveCursor ? drag_.hovered : Target::None;
    const TextRect& taken = drag_.grabbed == Target::End ? endPlacement_ : placement_;
    drag_.grab = TextGrabOffset(taken, onPicture(x, y));
}

void TextPreview::MouseReleased()
{
    // The hover state and cursor stay, so a second press without a move in between takes the same
    // target again.
    drag_.dragging = false;
    drag_.grabbed = Target::None;
}

void TextPreview::MouseMoved(int x, int y)
{
    // A press away from the text never drags it, also when the mouse then
    // slides onto it (the remembered position would make the text leap).
    if (!drag_.dragging || !drag_.moveCursor || drag_.grabbed == Target::None) {
        // Renewed on each such move, even when the cursor stays the same, because the pointer can
        // pass straight from the start to the end.
        drag_.hovered = targetAt(onPicture(x, y));
        const bool onText = drag_.hovered != Target::None;
        if (onText && !drag_.moveCursor) {
            view_->setCursor(Qt::SizeAllCursor);
            drag_.moveCursor = true;
        } else if (!onText && drag_.moveCursor) {
            view_->unsetCursor();
            drag_.moveCursor = false;
        }
        return;
    }
    // The place the text was taken at stays under the pointer.
    TextRect& rect = drag_.grabbed == Target::End ? endPlacement_ : placement_;
    const TextRect moved = DraggedTextRect(rect, drag_.grab, onPicture(x, y), view_->size());
    // A move that leaves the rectangle as it was emits nothing, which spares a needless textMoved.
    if (moved == rect)
        return;
    rect = moved;
    emit textMoved();
}

}  // namespace frameloom
