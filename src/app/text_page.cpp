#include "app/text_page.h"

#include "app/font_face_item.h"
#include "app/frame_range_dialog.h"
#include "app/output_column.h"
#include "app/output_player.h"
#include "app/text_preview.h"
#include "app/workspace.h"
#include "source/viewer_layout.h"
#include "text/font_colors.h"
#include "text/memo_lines.h"
#include "text/text_insertion.h"
#include "ui/bevel_panel.h"
#include "ui/chrome_colors.h"
#include "ui/picture_button.h"
#include "ui/up_down.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace frameloom {

namespace {

enum TextPageLook : int {
    kFontListPointSize = 12,
    kSwatchHeight = 16,
    kLargeMemoWidth = 208,
    kLargeMemoLeft = 12,
    kSmallMemoWidth = 52,
    kSmallMemoLeft = 80,
};

// A colour swatch filling the whole item; no text.
class ColourSwatchDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The row number is the colour number, so the items must stay in the order of FontColor.
        painter->fillRect(option.rect, QColor::fromRgb(FontColor(index.row())));
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
            // A one-pixel pen draws one pixel past the rectangle's width and height. On an item of
            // 72 by 16 the adjusted 71 by 15 covers exactly the item.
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

// The valid size in the size field's text under rule, or 0.
int ValidFontSize(const QString& text, const FontSizeRule& rule)
{
    if (text.isEmpty() || !IsAllDigits(text))
        return 0;
    const int size = text.toInt();
    return rule.Accepts(size) ? size : 0;
}

}  // namespace

TextPage::TextPage(BevelPanel* page, BevelPanel* commands, Workspace& work, TextPreview& preview, ControlBuilder& build)
    : work_(work), preview_(preview)
{
    build.Caption(page, "Label11", QRect(12, 136, 200, 18));
    memo_ = build.Place(new QPlainTextEdit(page), "Memo1", QRect(12, 155, 208, 96));
    memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The memo wraps at one width whatever it holds: a scroll bar coming and
    // going would narrow the lines, re-wrap the text and change the frames
    // drawn from it. Five lines fit its height; the caret scrolls the rest.
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setProperty("tag", int(kMemoLineLimit));

    build.Caption(page, "Label17", QRect(12, 256, 100, 18));
    plainColourList_ = build.Place(new QComboBox(page), "cbFColor", QRect(12, 274, 100, 24));
    colourList_ = build.Place(new QComboBox(page), "cbFontColor", QRect(12, 274, 100, 24));
    colourList_->hide();  // the owner-drawn list takes the plain one's place after the catalogue
    build.Caption(page, "Label19", QRect(120, 256, 100, 18));
    decorationList_ = build.Place(new QComboBox(page), "cbFEffect", QRect(120, 274, 100, 24));

    BevelPanel* angleCaption = build.Panel(page, "Panel15", QRect(12, 304, 208, 18), ChromeColors::PageFace());
    angleCaption->SetCaptionAlignment(Qt::AlignLeft);
    // The slider's angle, at the right end of its caption.
    angleValue_ =
        build.Caption(angleCaption, "tbFontAngleValue", QRect(148, 0, 56, 18), Qt::AlignRight | Qt::AlignVCenter);
    angleSlider_ = build.Place(new QSlider(Qt::Horizontal, page), "tbFontAngle", QRect(8, 324, 216, 30));
    angleSlider_->setRange(0, kFontAngleMax);
    angleSlider_->setPageStep(kFontAngleStep);
    angleSlider_->setTickInterval(kFontAngleStep);
    angleSlider_->setTickPosition(QSlider::TicksBelow);

    build.Caption(page, "Label12", QRect(236, 136, 200, 18));
    fontList_ = build.Place(new QListWidget(page), "FontList", QRect(236, 155, 229, 122));
    fontList_->setUniformItemSizes(true);

    build.Caption(page, "Label16", QRect(236, 284, 60, 18));
    sizeField_ = build.Place(new QLineEdit(page), "FontSize", QRect(298, 282, 40, 22));
    sizeField_->setMaxLength(kFontSizeFieldLength);
    sizeField_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sizeField_->setText(QStringLiteral("10"));
    sizeSpinner_ = build.Place(new UpDown(page), "udFont", QRect(338, 282, 16, 22));
    sizeSpinner_->SetRange(kFontSizeMin, kFontSizeMax);
    sizeSpinner_->SetPosition(kFontSizeDefault);
    sizeSpinner_->SetBuddy(sizeField_);
    // Points, or pixels while a dot font is chosen.
    sizeUnit_ = build.Caption(page, "lblFontSizeUnit", QRect(360, 284, 100, 18));

    BevelPanel* style =
        build.Panel(page, "Panel27", QRect(236, 308, 229, 50), ChromeColors::ViewFace(), PanelBevel::Lowered);
    boldCheck_ = build.Place(new QCheckBox(style), "cboxBold", QRect(8, 4, 104, 20));
    italicCheck_ = build.Place(new QCheckBox(style), "cboxItalic", QRect(116, 4, 108, 20));
    underlineCheck_ = build.Place(new QCheckBox(style), "cboxUnderL", QRect(8, 26, 104, 20));
    strikeOutCheck_ = build.Place(new QCheckBox(style), "cboxStrikeOut", QRect(116, 26, 108, 20));

    const ButtonStyle command{ClickLatch::Unchanged, true, CaptionShift::DownOrPressed, NavyShadow()};
    insertButton_ = build.Button(commands, "abbInsFont", QRect(6, 8, 120, 54), command);
    insertRangeButton_ = build.Button(commands, "abbInsFontA", QRect(132, 8, 120, 54), command);
    undoButton_ = build.Button(commands, "abbUndo2", QRect(258, 8, 96, 54), command);

    motion_ = std::make_unique<TextMotionGroup>(commands, work, build);
}

void TextPage::Connect(OutputColumn& output, OutputPlayer& player)
{
    output_ = &output;
    fontList_->setItemDelegate(new FontFaceDelegate(fontList_));
    fontList_->setUniformItemSizes(true);

    const QSize swatch(std::max(colourList_->width() - 28, 16), kSwatchHeight);
    colourList_->clear();
    colourList_->setIconSize(swatch);
    for (int item = 0; item < kFontColorCount; ++item)
        colourList_->addItem(QIcon(Swatch(item, swatch)), QString());
    colourList_->setItemDelegate(new ColourSwatchDelegate(colourList_));

    sizeSpinner_->SetRange(kFontSizeMin, kFontSizeMax);
    angleSlider_->setRange(0, kFontAngleMax);
    angleSlider_->setPageStep(kFontAngleStep);
    angleSlider_->setTickInterval(kFontAngleStep);

    connect(fontList_, &QListWidget::currentRowChanged, this, [this] {
        followFace();
        Draw();
    });
    connect(angleSlider_, &QSlider::valueChanged, this, &TextPage::showAngle);
    connect(angleSlider_, &QSlider::valueChanged, this, &TextPage::Draw);
    showAngle();
    for (QCheckBox* box : {boldCheck_, italicCheck_, underlineCheck_, strikeOutCheck_})
        connect(box, &QCheckBox::toggled, this, &TextPage::Draw);
    connect(colourList_, &QComboBox::currentIndexChanged, this, &TextPage::Draw);
    connect(decorationList_, &QComboBox::currentIndexChanged, this, &TextPage::Draw);
    connect(memo_, &QPlainTextEdit::textChanged, this, &TextPage::memoChanged);
    connect(sizeField_, &QLineEdit::textChanged, this, &TextPage::sizeFieldChanged);
    connect(sizeField_, &QLineEdit::editingFinished, this, &TextPage::SizeFieldLeft);
    preview_.Connect();
    connect(&preview_, &TextPreview::textMoved, this, &TextPage::Draw);
    motion_->Connect(output);
    connect(motion_.get(), &TextMotionGroup::motionChanged, this, &TextPage::motionChosen);

    connect(&work_, &Workspace::tabSelected, this, [this](SelectedTabIndex tab) {
        if (tab != SelectedTabIndex::Text)
            motion_->Stop();
        if (tab == SelectedTabIndex::Text) {
            // The preview draws over the frame the slider names.
            work_.outputSequences.Current().SetCurrentIndex(work_.CurrentFrame() - 1);
            Draw();
        }
    });
    connect(&work_, &Workspace::frameShown, this, [this] {
        if (work_.selectedTab == SelectedTabIndex::Text)
            Draw();
    });
    connect(&player, &OutputPlayer::playbackEnded, this, &TextPage::Draw);
    connect(&output, &OutputColumn::sizeChanged, this, &TextPage::followSize);
    connect(&output, &OutputColumn::sequenceClearing, this, [this] {
        motion_->Stop();
        preview_.Clear();
    });
}

// ---- start-up ---------------------------------------------------------------

void TextPage::FillFontList(const QString& defaultFace)
{
    fontList_->clear();
    QFont listFont = fontList_->window()->font();
    listFont.setPointSize(kFontListPointSize);
    fontList_->setFont(listFont);
    const QStringList families = QFontDatabase::families();
    fontList_->addItems(families);
    int chosen = 0;
    for (int i = 0; i < families.size(); ++i)
        if (families[i] == defaultFace)
            chosen = i;  // the last match wins
    if (fontList_->count() > 0)
        fontList_->setCurrentRow(chosen);
    followFace();
}

void TextPage::SelectFirstItems()
{
    for (QComboBox* list : {plainColourList_, decorationList_})
        if (list->count() > 0)
            list->setCurrentIndex(0);
    motion_->SelectFirstItem();
}

void TextPage::SelectFirstColour()
{
    if (colourList_->count() > 0)
        colourList_->setCurrentIndex(0);
}

void TextPage::UseColourSwatches()
{
    plainColourList_->hide();
    colourList_->show();
}

// ---- drawing ------------------------------------------------------------------

double TextPage::lineWidth() const
{
    // From the memo's geometry, which is current also while the tab is hidden
    // (its viewport is laid out only when shown).
    const QScrollBar* bar = memo_->verticalScrollBar();
    const MemoBox box{memo_->width(), memo_->frameWidth(), memo_->document()->documentMargin(), bar->sizeHint().width(),
                      bar->isVisibleTo(memo_)};
    return MemoLineWidth(box);
}

// Counts lines as laid out at the memo's present width, not line breaks. A long line without any
// break can therefore count as several.
int TextPage::lineCount(const QString& text) const
{
    return int(LayOutMemoLines(text, memo_->font(), lineWidth()).size());
}

QStringList TextPage::TextLines() const
{
    // Only seven lines are ever drawn and inserted. The memo keeps what was
    // typed past them (the SMALL memo shows a LARGE text in many more lines),
    // so switching the size back and forth loses nothing.
    return WrapLines(memo_->toPlainText(), memo_->font(), lineWidth()).mid(0, kRenderLineLimit);
}

TextStyle TextPage::CurrentStyle() const
{
    TextStyle style;
    if (const QListWidgetItem* item = fontList_->currentItem())
        style.face = item->text();
    if (sizeRule_.pixels)
        style.pixelSize = sizeSpinner_->Position();
    else
        style.pointSize = sizeSpinner_->Position();
    style.bold = boldCheck_->isChecked();
    style.italic = italicCheck_->isChecked();
    style.underline = underlineCheck_->isChecked();
    style.strikeOut = strikeOutCheck_->isChecked();
    style.colour = std::max(0, colourList_->currentIndex());
    style.decoration = std::max(0, decorationList_->currentIndex());
    style.angle = angleSlider_->value();
    style.defaultInk = memo_->window()->palette().color(QPalette::WindowText).rgb();
    return style;
}

void TextPage::Draw()
{
    motion_->ShowFrameCount(work_.outputSequences.Current().Count());
    if (!output_->DisplayHasPicture(work_.outputSequences.CurrentSize())) {
        if (preview_.HasPicture())
            preview_.Clear();
        return;
    }
    preview_.Draw(TextLines(), CurrentStyle(), motion_->StepOfCurrentFrame(), !motion_->Plays());
}

void TextPage::showAngle()
{
    angleValue_->setText(QStringLiteral("%1\u00b0").arg(angleSlider_->value()));
}

void TextPage::followSize(FrameSize size)
{
    motion_->Stop();
    preview_.FitToSize(size);
    if (size == FrameSize::Large)
        memo_->setGeometry(kLargeMemoLeft, memo_->y(), kLargeMemoWidth, memo_->height());
    else
        memo_->setGeometry(kSmallMemoLeft, memo_->y(), kSmallMemoWidth, memo_->height());
    preview_.SetTextOrigin(0, 0);
}

// ---- fields -----------------------------------------------------------------------

void TextPage::memoChanged()
{
    if (memoEnforcing_)
        return;
    const int limit = memo_->property("tag").toInt();
    if (limit > 0) {
        memoEnforcing_ = true;
        // An edit that is refused is taken back by the memo's own undo, so
        // its history stays whole and Ctrl+Z never brings the edit back.
        // Typing merges into one undo step: when that takes back more than
        // the refused edit, the rest is put back as an edit of its own.
        const auto settleOn = [this](const QString& wanted) {
            memo_->undo();
            const QString now = memo_->toPlainText();
            if (now == wanted)
                return;
            const MemoEditSpan lost = EditSpan(wanted, now);
            QTextCursor back(memo_->document());
            back.setPosition(int(lost.start));
            back.setPosition(int(lost.start + lost.length), QTextCursor::KeepAnchor);
            back.insertText(lost.replaced);
            memo_->setTextCursor(back);
        };
        // Lines before and after the edit, both at the memo's present width
        // (the size toggle may have changed it since).
        if (!MemoKeepsEdit(lineCount(memoText_), lineCount(memo_->toPlainText()), limit)) {
            // Take back the edit that added lines past the limit (a typed
            // line break or a whole paste).
            settleOn(memoText_);
        }
        if (MemoDropsFinalBreak(memo_->toPlainText(), lineCount(memo_->toPlainText()), limit)) {
            // A line break after the last allowed line would open one more.
            const QTextCursor before = memo_->textCursor();
            const int anchor = before.anchor();
            const int position = before.position();
            settleOn(memo_->toPlainText().chopped(1));
            const int length = memo_->document()->characterCount() - 1;
            QTextCursor restored(memo_->document());
            restored.setPosition(std::min(anchor, length));
            restored.setPosition(std::min(position, length), QTextCursor::KeepAnchor);
            memo_->setTextCursor(restored);
        }
        memoEnforcing_ = false;
    }
    memoText_ = memo_->toPlainText();
    Draw();
}

void TextPage::sizeFieldChanged()
{
    const int size = ValidFontSize(sizeField_->text(), sizeRule_);
    if (size == 0)
        return;
    if (sizeSpinner_->Position() != size) {
        const QSignalBlocker block(sizeField_);
        sizeSpinner_->SetPosition(size);
    }
    Draw();
}

void TextPage::SizeFieldLeft()
{
    if (ValidFontSize(sizeField_->text(), sizeRule_) == 0)
        sizeField_->setText(QString::number(sizeSpinner_->Position()));
}

void TextPage::followFace()
{
    const QListWidgetItem* item = fontList_->currentItem();
    const FontSizeRule rule = SizeRuleOf(item ? item->text() : QString());
    sizeUnit_->setText(rule.pixels ? work_.catalog.fontSizePixels : work_.catalog.fontSizePoints);
    if (rule == sizeRule_)
        return;
    if (!sizeRule_.pixels)
        pointSize_ = sizeSpinner_->Position();
    sizeRule_ = rule;
    // The field shows the new size; its own handler must not draw with the
    // old rule in between.
    const QSignalBlocker block(sizeField_);
    sizeSpinner_->SetRange(rule.minimum, rule.maximum);
    sizeSpinner_->SetStep(rule.step);
    sizeSpinner_->SetPosition(rule.pixels ? rule.minimum : pointSize_);
    sizeField_->setText(QString::number(sizeSpinner_->Position()));
}

// ---- motion -----------------------------------------------------------------

void TextPage::motionChosen()
{
    preview_.SetMotionKind(motion_->Kind());
    Draw();
}

// ---- insertion ------------------------------------------------------------

void TextPage::InsertIntoCurrentFrame()
{
    OutputSequence& sequence = work_.outputSequences.Current();
    if (sequence.IsEmpty())
        return;
    const int index = sequence.CurrentIndex();
    work_.undo.RecordTextFrame(sequence, index, work_.appliedEffect);
    work_.SyncOutputState();
    work_.RefreshControls(kRefreshOutputChanged);

    motion_->Stop();
    Draw();
    // The text goes where the preview shows it: for a frame of a motion's
    // run, where the motion puts it there.
    InsertTextIntoFrames(sequence.Base(), sequence.Edited(), index, index, preview_.RenderedText(),
                         preview_.PlaceInFrame(motion_->StepOfCurrentFrame()), index);

    ImagingEngine changed;
    changed.SetBitmap(sequence.EditedFrame(index));
    output_->ShowOnDisplay(work_.outputSequences.CurrentSize(), changed);
    Draw();
    emit work_.framesChanged(work_.outputSequences.CurrentSize());
}

void TextPage::ChooseFramesAndInsert()
{
    const int count = work_.outputSequences.Current().Count();
    FrameRangeRequest request;
    request.frameCount = count;
    request.currentFrame = work_.CurrentFrame();
    // A moving text proposes the frames its motion was set up and played
    // over, and takes the frames chosen as its own.
    motion_->ProposeFrames(request);
    const FrameRangeAnswer answer = work_.Modal().AskFrameRange(request);
    motion_->TakeFrames(answer);
    if (answer.result == FrameRangeResult::AllFrames)
        InsertIntoRange(1, count);
    else if (answer.result == FrameRangeResult::Range)
        InsertIntoRange(answer.startFrame, answer.endFrame);
}

void TextPage::InsertIntoRange(int start, int end)
{
    OutputSequence& sequence = work_.outputSequences.Current();
    if (sequence.IsEmpty())
        return;
    work_.undo.RecordTextRange(sequence, work_.appliedEffect);
    work_.SyncOutputState();
    work_.RefreshControls(kRefreshOutputChanged);

    motion_->Stop();
    Draw();
    InsertMovingText(sequence.Base(), sequence.Edited(), start - 1, end - 1, preview_.RenderedText(),
                     preview_.FramePosition(), preview_.Motion(), work_.CurrentFrame() - 1);
    output_->ShowFrame();
    emit work_.framesChanged(work_.outputSequences.CurrentSize());
}

void TextPage::SetInsertEnabled(bool on)
{
    work_.SetCommandEnabled(CommandId::InsertText, on);
    work_.SetCommandEnabled(CommandId::InsertTextRange, on);
    insertButton_->setEnabled(on);
    insertRangeButton_->setEnabled(on);
    motion_->SetPlayEnabled(on);
}

void TextPage::SetUndoEnabled(bool on)
{
    work_.SetCommandEnabled(CommandId::Undo, on);
    undoButton_->setEnabled(on);
}

}  // namespace frameloom
