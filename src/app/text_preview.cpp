/*
 * Composes the current output frame with a rendered text layer, shows the result scaled, and lets
 * the mouse move the text about. Draw renders the layer, draws it into the frame at the place
 * derived from placement_, and then gives placement_ the new text's size. The mouse handlers
 * hit-test and move that same rectangle in preview pixels, while FramePosition maps it to frame
 * pixels. A drag changes the rectangle and emits textMoved but paints nothing itself, so the
 * picture follows only once Draw runs again.
 */
#include "app/text_preview.h"

#include "app/picture_display.h"
#include "app/workspace.h"
#include "effects/reduction_table.h"
#include "ui/bevel_panel.h"
#include "ui/chrome_colors.h"
#include "ui/picture_view.h"

namespace frameloom {

TextPreview::TextPreview(BevelPanel* page, Workspace& work, ControlBuilder& build) : work_(work)
{
    BevelPanel* area = build.Panel(page, "TextPnl3", QRect(4, 4, 461, 127), ChromeColors::ViewFace(),
                                   PanelBevel::Lowered);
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
    // Moves must arrive with no button held too: hovering sets moveCursor, and a press takes the
    // text only when that flag is already set.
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
        // An empty sequence or a null image falls through to the stored size.
        if (!shown.isEmpty())
            return shown;
    }
    return {work_.outputSequences.FrameWidth(), work_.outputSequences.FrameHeight()};
}

QPoint TextPreview::onPicture(int x, int y) const
{
    // The picture need not start at the control's corner: with DstLeft 20, a mouse x of 50 is 30
    // on the picture.
    return {x - view_->DstLeft(), y - view_->DstTop()};
}

void TextPreview::Draw(const QStringList& lines, const TextStyle& style)
{
    const bool grey = ReductionItem(work_.appliedEffect.reduction) == ReductionItem::Grey;
    rendered_ = PrepareTextLayer(lines, style, grey);

    const OutputSequence& sequence = work_.outputSequences.Current();
    ImagingEngine frame;
    frame.SetBitmap(sequence.EditedFrame(sequence.CurrentIndex()));
    PrepareFrameForText(frame);

    const QPointF at = FramePosition();
    // The position may be fractional; int() cuts it towards zero, so 12.7 draws at 12.
    CompositeText(frame, rendered_, int(at.x()), int(at.y()));
    ShowScaled(frame, view_);
    // The size is known only after rendering, and the hit test needs it to match the text now
    // shown.
    placement_ = WithTextSize(placement_, QSize(rendered_.Width(), rendered_.Height()), frameSize(), view_->size());
    if (frame.HasBitmap())
        emit work_.previewChanged(SelectedTabIndex::Text, frame.Bitmap());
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
    if (size == FrameSize::Large)
        view_->setGeometry(view_->parentWidget()->contentsRect());
    else
        view_->resize(view_->height(), view_->height());
}

void TextPreview::SetTextOrigin(int left, int top)
{
    // Only the corner moves; the text's size stays and nothing is redrawn here.
    placement_.left = left;
    placement_.top = top;
}

QPointF TextPreview::FramePosition() const
{
    return TextFramePosition(placement_, frameSize(), view_->size());
}

void TextPreview::MousePressed(int x, int y)
{
    drag_.dragging = true;
    // Fixed for the whole press, so later moves cannot turn a press on the background into a drag.
    drag_.grabbed = drag_.moveCursor;
    drag_.grab = TextGrabOffset(placement_, onPicture(x, y));
}

void TextPreview::MouseReleased()
{
    drag_.dragging = false;
    drag_.grabbed = false;
}

void TextPreview::MouseMoved(int x, int y)
{
    // A press away from the text never drags it, also when the mouse then
    // slides onto it (the remembered position would make the text leap).
    if (!drag_.dragging || !drag_.moveCursor || !drag_.grabbed) {
        const bool onText = HitTextRect(placement_, onPicture(x, y));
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
    const TextRect moved = DraggedTextRect(placement_, drag_.grab, onPicture(x, y), view_->size());
    if (moved == placement_)
        return;
    // Stored before the signal, so a handler that redraws already finds the new place.
    placement_ = moved;
    emit textMoved();
}

}  // namespace frameloom
