// The text page: the memo with its line limit, font, size, style, colour,
// decoration and rotation, the text preview with dragging, and inserting the
// text into the current frame or a range of frames.

#include "app/form1.h"

#include "app/picture_display.h"

#include "app/frame_range_dialog.h"
#include "app/modal_qt.h"
#include "effects/reduction_table.h"
#include "text/font_colors.h"
#include "text/memo_lines.h"
#include "text/text_insertion.h"
#include "text/text_layer.h"
#include "ui/picture_view.h"
#include "ui/picture_button.h"
#include "ui/up_down.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace frameloom {

namespace {

enum FontListLook : int {
    kFontItemHeight = 24,
    kFontItemPointSize = 12,
    kSwatchHeight = 16,
};

// Each face name drawn in that face itself; the selected item white on navy.
class FontFaceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // The view paints its items with one shared painter, so font and pen must be restored for
        // the next item.
        painter->save();
        painter->fillRect(option.rect, selected ? QColor(0, 0, 128) : QColor(255, 255, 255));
        const QString face = index.data(Qt::DisplayRole).toString();
        QFont font(face);
        font.setPointSize(kFontItemPointSize);
        painter->setFont(font);
        painter->setPen(selected ? Qt::white : Qt::black);
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, face);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The fixed height goes with setUniformItemSizes on the list, which lets Qt measure one
        // item and use that size for the rest.
        return {QStyledItemDelegate::sizeHint(option, index).width(), kFontItemHeight};
    }
};

// A colour swatch filling the whole item; no text.
class ColourSwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row number is the colour number, so the items must stand in the order of FontColor's
        // table.
        painter->fillRect(option.rect, QColor::fromRgb(FontColor(index.row())));
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
            // A one-pixel outline reaches one pixel past the rectangle's width and height; without
            // the adjustment its right and bottom edges would lie outside the item.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }
};

QPixmap Swatch(int item, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor::fromRgb(FontColor(item)));
    return pixmap;
}

bool AllDigits(const QString& text)
{
    // Also true for an empty text, which is why ValidFontSize tests for that first.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

// The valid size in the size field's text, or 0.
int ValidFontSize(const QString& text)
{
    if (text.isEmpty() || !AllDigits(text))
        return 0;
    // A number too long for an int comes back as 0, which counts as not valid like any size
    // outside the range.
    const int size = text.toInt();
    return size >= kFontSizeMin && size <= kFontSizeMax ? size : 0;
}

}  // namespace

// Fills and configures the controls first and connects them last. Adding the first colour already
// changes the combo box's index, and with the handlers in place that would draw the text during
// the setup.
void TForm1::connectTextHandlers()
{
    FontList->setItemDelegate(new FontFaceDelegate(FontList));
    FontList->setUniformItemSizes(true);

    // The swatch leaves 28 pixels of the box free but is at least 16 wide: a box of 120 gives 92,
    // a box of 40 gives 16.
    const QSize swatch(std::max(cbFontColor->width() - 28, 16), kSwatchHeight);
    cbFontColor->clear();
    cbFontColor->setIconSize(swatch);
    // The items carry no text. CurrentTextStyle uses their index as the colour, so it has to equal
    // the number given to FontColor.
    for (int item = 0; item < kFontColorCount; ++item)
        cbFontColor->addItem(QIcon(Swatch(item, swatch)), QString());
    cbFontColor->setItemDelegate(new ColourSwatchDelegate(cbFontColor));

    udFont->SetRange(kFontSizeMin, kFontSizeMax);
    tbFontAngle->setRange(0, kFontAngleMax);
    tbFontAngle->setPageStep(kFontAngleStep);
    tbFontAngle->setTickInterval(kFontAngleStep);

    connect(FontList, &QListWidget::currentRowChanged, this, [this] { DrawFont(); });
    connect(tbFontAngle, &QSlider::valueChanged, this, [this] { DrawFont(); });
    for (QCheckBox* box : {cboxBold, cboxItalic, cboxUnderL, cboxStrikeOut})
        connect(box, &QCheckBox::toggled, this, [this] { DrawFont(); });
    connect(cbFontColor, &QComboBox::currentIndexChanged, this, [this] { DrawFont(); });
    connect(cbFEffect, &QComboBox::currentIndexChanged, this, [this] { DrawFont(); });
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(); });
    connect(FontSize, &QLineEdit::textChanged, this, [this] { FontSizeChange(); });
    connect(FontSize, &QLineEdit::editingFinished, this, [this] { FontSizeExit(); });

    connect(LeadFont, &PictureView::mousePressed, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { LFontMDown(x, y); });
    connect(LeadFont, &PictureView::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) { LFontMMove(x, y); });
    connect(LeadFont, &PictureView::mouseReleased, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { LFontMUp(); });
    // Without tracking, Qt reports moves only while a button is held, and the cursor could not
    // change when the pointer merely passes over the text.
    LeadFont->setMouseTracking(true);

    connect(abbInsFont, &QAbstractButton::clicked, this, [this] { InsertIntoCurrentFrame(); });
    connect(abbInsFontA, &QAbstractButton::clicked, this, [this] { ChooseFramesAndInsert(); });

    if (realModal_)
        realModal_->SetFrameRangePresenter(PresentFrameRangeDialog);
}

// Moves the text to the corner but keeps its size, which DrawFont sets. Nothing is redrawn here.
void TForm1::ResetTextOrigin()
{
    textRect.left = 0;
    textRect.top = 0;
}

// ---- rendering ------------------------------------------------------------

QStringList TForm1::TextLines() const
{
    // The width the memo wraps its lines at: its text area inside the frame
    // and the document margins.
    const double margin = Memo1->document()->documentMargin();
    const double width = Memo1->contentsRect().width() - 2 * margin;
    return WrapLines(Memo1->toPlainText(), Memo1->font(), width);
}

// Collects the text page's settings for PrepareTextLayer. Without a selected face the style keeps
// its default face.
TextStyle TForm1::CurrentTextStyle() const
{
    TextStyle style;
    if (const QListWidgetItem* item = FontList->currentItem())
        style.face = item->text();
    style.pointSize = udFont->Position();
    style.bold = cboxBold->isChecked();
    style.italic = cboxItalic->isChecked();
    style.underline = cboxUnderL->isChecked();
    style.strikeOut = cboxStrikeOut->isChecked();
    // An empty selection has index -1 in Qt; it is raised to 0 so that it still names the first
    // entry. The decoration below is treated alike.
    style.colour = std::max(0, cbFontColor->currentIndex());
    style.decoration = std::max(0, cbFEffect->currentIndex());
    style.angle = tbFontAngle->value();
    style.defaultInk = palette().color(QPalette::WindowText).rgb();
    return style;
}

QSize TForm1::TextFrameSize() const
{
    return {work_.outputSequences.FrameWidth(), work_.outputSequences.FrameHeight()};
}

// Returns what DrawFont last left in LeadWk1 and LeadWk2. Both insertions therefore call DrawFont
// first, so that the layer matches the current memo and style.
TextLayer TForm1::RenderedText() const
{
    TextLayer layer;
    layer.image = LeadWk1;
    layer.mask = LeadWk2;
    return layer;
}

// Rebuilds the text layer, lays it over the current edited frame in LeadGrWk and shows the result
// in LeadFont. It serves every change of text, style or position, and the insertions also rely on
// the layer it leaves behind.
void TForm1::DrawFont()
{
    const QStringList lines = TextLines();
    // The lines are counted after wrapping, so one long paragraph can exceed the limit too.
    // Joining them turns the wraps into real line breaks, and the blocker keeps Memo1Change from
    // running on this write.
    if (lines.size() > kRenderLineLimit) {
        // Only seven lines are ever drawn; the memo keeps as many.
        const QSignalBlocker block(Memo1);
        Memo1->setPlainText(lines.mid(0, kRenderLineLimit).join('\n'));
    }

    // Without a picture on the display there is no frame to lay the text on. The old preview is
    // cleared, and the layer and textRect stay as they were.
    if (!output_->DisplayHasPicture(work_.outputSequences.CurrentSize())) {
        if (LeadFont->HasPicture())
            LeadFont->ClearPicture();
        return;
    }

    const bool grey = ReductionItem(work_.appliedEffect.reduction) == ReductionItem::Grey;
    // The lines are read again because the memo may just have been shortened.
    const TextLayer layer = PrepareTextLayer(TextLines(), CurrentTextStyle(), grey);
    LeadWk1 = layer.image;
    LeadWk2 = layer.mask;

    const OutputSequence& sequence = work_.outputSequences.Current();
    LeadGrWk.SetBitmap(sequence.EditedFrame(sequence.CurrentIndex()));
    PrepareFrameForText(LeadGrWk);

    // textRect is kept in the preview's scale, while the text is drawn at the frame's own size, so
    // the position is converted between the two sizes. The casts then drop fractions: 12.7 becomes
    // 12.
    const QPointF at = TextFramePosition(textRect, TextFrameSize(), LeadFont->size());
    CompositeText(LeadGrWk, layer, int(at.x()), int(at.y()));
    ShowScaled(LeadGrWk, LeadFont);
    // The rectangle takes the size of the layer just drawn, so that LFontMMove finds the pointer
    // over the text as it now looks.
    textRect = WithTextSize(textRect, QSize(layer.Width(), layer.Height()), TextFrameSize(), LeadFont->size());
}

// ---- fields ---------------------------------------------------------------

void TForm1::Memo1Change()
{
    // Undoing or deleting below changes the memo and sends textChanged again; this flag ends the
    // nested call at once.
    if (memoEnforcing_)
        return;
    // The limit is kept in the widget's property "tag". If the property is not set, toInt gives 0
    // and the memo has no line limit.
    const int limit = Memo1->property("tag").toInt();
    if (limit > 0) {
        memoEnforcing_ = true;
        if (TextLines().size() > limit) {
            // Take back the edit that broke the limit (a typed line break
            // or a whole paste).
            Memo1->undo();
        } else if (TextLines().size() == limit && Memo1->toPlainText().endsWith('\n')) {
            // A line break after the last allowed line would open one more.
            const QTextCursor before = Memo1->textCursor();
            // Both ends of the selection are saved, because the deletion goes through another
            // cursor and the text gets shorter.
            const int anchor = before.anchor();
            const int position = before.position();
            QTextCursor end(Memo1->document());
            end.movePosition(QTextCursor::End);
            end.deletePreviousChar();
            // characterCount includes the closing paragraph mark, hence the 1: a memo with "ab"
            // counts 3 and its last cursor position is 2. A saved position beyond that is cut
            // down, since Qt refuses one outside the document.
            const int length = Memo1->document()->characterCount() - 1;
            QTextCursor restored(Memo1->document());
            restored.setPosition(std::min(anchor, length));
            // KeepAnchor moves only the free end, which brings back the selection with its
            // direction.
            restored.setPosition(std::min(position, length), QTextCursor::KeepAnchor);
            Memo1->setTextCursor(restored);
        }
        // The next undo takes back only the next edit.
        Memo1->document()->clearUndoRedoStacks();
        memoEnforcing_ = false;
    }
    DrawFont();
}

void TForm1::FontSizeChange()
{
    // While the field holds an unusable size, such as an empty text, udFont and the preview keep
    // the last valid one.
    const int size = ValidFontSize(FontSize->text());
    if (size == 0)
        return;
    if (udFont->Position() != size) {
        // If moving udFont writes to the field, the blocked signals keep this handler from
        // starting again.
        const QSignalBlocker block(FontSize);
        udFont->SetPosition(size);
    }
    DrawFont();
}

void TForm1::FontSizeExit()
{
    // Puts the last valid size back when the field is left with an unusable text.
    if (ValidFontSize(FontSize->text()) == 0)
        FontSize->setText(QString::number(udFont->Position()));
}

// ---- dragging -------------------------------------------------------------

void TForm1::LFontMDown(int x, int y)
{
    // The press counts as a grab only if LFontMMove has already found the pointer over the text.
    // The position is remembered as the start of the first drag step.
    textDragging = true;
    textGrabbed = textMoveCursor;
    textDragLast = QPoint(x, y);
}

void TForm1::LFontMUp()
{
    textDragging = false;
    textGrabbed = false;
}

void TForm1::LFontMMove(int x, int y)
{
    // A press away from the text never drags it, also when the mouse then
    // slides onto it (the remembered position would make the text leap).
    if (!textDragging || !textMoveCursor || !textGrabbed) {
        // Relative to the origin of the preview's picture.
        const QPoint onPicture(x - LeadFont->DstLeft(), y - LeadFont->DstTop());
        const bool onText = HitTextRect(textRect, onPicture);
        // The cursor is touched only when the pointer enters or leaves the text. During a drag
        // this branch is not reached, so a fast move that outruns the text does not lose hold of
        // it.
        if (onText && !textMoveCursor) {
            LeadFont->setCursor(Qt::SizeAllCursor);
            textMoveCursor = true;
        } else if (!onText && textMoveCursor) {
            LeadFont->unsetCursor();
            textMoveCursor = false;
        }
        return;
    }
    const QPoint to(x, y);
    if (to == textDragLast)
        return;
    // Applies just the step since the last move. textDragLast must follow each time, or the next
    // move would add the same distance again.
    textRect = DragTextRect(textRect, textDragLast, to, LeadFont->size());
    DrawFont();
    textDragLast = to;
}

// ---- insertion ------------------------------------------------------------

void TForm1::InsertIntoCurrentFrame()
{
    OutputSequence& sequence = work_.outputSequences.Current();
    if (sequence.IsEmpty())
        return;
    const int index = sequence.CurrentIndex();
    // The undo record is taken before the frame changes; recorded later, it would already contain
    // the text.
    work_.undo.RecordTextFrame(sequence, index, work_.AppliedEffectSnapshot());
    work_.SyncOutputState();
    RefreshControls(kRefreshOutputChanged);

    // Renders the layer afresh and updates textRect, both of which the next two statements use.
    DrawFont();
    const QPointF at = TextFramePosition(textRect, TextFrameSize(), LeadFont->size());
    // First and last index are the same, so just this frame gets the text.
    InsertTextIntoFrames(sequence.Base(), sequence.Edited(), index, index, RenderedText(), at, index);

    LeadGrWk.SetBitmap(sequence.EditedFrame(index));
    output_->ShowOnDisplay(work_.outputSequences.CurrentSize(), LeadGrWk);
    // The preview is built from the edited frame, which now contains the text, so it has to be
    // drawn once more.
    DrawFont();
}

void TForm1::ChooseFramesAndInsert()
{
    const int count = work_.outputSequences.Current().Count();
    FrameRangeRequest request;
    request.frameCount = count;
    request.currentFrame = work_.CurrentFrame();
    const FrameRangeAnswer answer = work_.Modal().AskFrameRange(request);
    // Frames are numbered from 1 here, so all frames means 1 to count. Any other answer, such as a
    // cancelled dialog, changes nothing.
    if (answer.result == FrameRangeResult::AllFrames)
        InsertIntoRange(1, count);
    else if (answer.result == FrameRangeResult::Range)
        InsertIntoRange(answer.startFrame, answer.endFrame);
}

void TForm1::InsertIntoRange(int start, int end)
{
    // start and end count from 1 and both are included.
    OutputSequence& sequence = work_.outputSequences.Current();
    if (sequence.IsEmpty())
        return;
    // A single record made before the change covers the whole range, so it is not recorded frame
    // by frame.
    work_.undo.RecordTextRange(sequence, work_.AppliedEffectSnapshot());
    work_.SyncOutputState();
    RefreshControls(kRefreshOutputChanged);

    DrawFont();
    const QPointF at = TextFramePosition(textRect, TextFrameSize(), LeadFont->size());
    // The engine side counts from 0: frames 3 to 5 go in as 2 to 4. Every frame gets the same
    // layer at the same position.
    InsertTextIntoFrames(sequence.Base(), sequence.Edited(), start - 1, end - 1, RenderedText(), at,
                         work_.CurrentFrame() - 1);
    output_->ShowFrame();
}

}  // namespace frameloom
