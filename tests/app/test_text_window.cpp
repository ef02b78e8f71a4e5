#include "test_effects_fixture.h"

#include "app/font_face_item.h"
#include "support/test_fonts.h"
#include "text/font_colors.h"
#include "text/text_style.h"
#include "ui/picture_button.h"
#include "ui/up_down.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace frameloom::test {
namespace {

class TextPage : public PageWindow {
protected:
    void SetUp() override
    {
        PageWindow::SetUp();
        // The text is drawn in the tests' own face, whatever the machine has.
        form->Parts().text.FillFontList(TestFontFamily());
        ASSERT_EQ(form->Parts().text.CurrentStyle().face, TestFontFamily());
    }

    void TypeAtEnd(const QString& text)
    {
        QTextCursor cursor = Memo(*form, "Memo1")->textCursor();
        cursor.movePosition(QTextCursor::End);
        Memo(*form, "Memo1")->setTextCursor(cursor);
        Memo(*form, "Memo1")->insertPlainText(text);
    }

    QPlainTextEdit* MemoField() { return Memo(*form, "Memo1"); }

    // The window on screen with the text tab shown, so the memo lays its
    // text out as a user sees it.
    void ShowTextTab()
    {
        form->show();
        form->Parts().pages.Select(SelectedTabIndex::Text);
        QCoreApplication::processEvents();
    }

    void SelectSize(FrameSize size)
    {
        form->Parts().output.SelectSize(size);
        QCoreApplication::processEvents();
    }

    // The lines the memo itself shows, counted as an edit control counts
    // them (the empty line after a final line break is not one).
    int ShownLines()
    {
        QTextDocument* document = MemoField()->document();
        int lines = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            document->documentLayout()->blockBoundingRect(block);  // lays out blocks out of view too
            lines += block.layout()->lineCount();
        }
        const QString text = MemoField()->toPlainText();
        return text.isEmpty() || text.endsWith('\n') ? lines - 1 : lines;
    }

    // Backspace at the end of the memo.
    void DeleteLastCharacter()
    {
        QTextCursor cursor = MemoField()->textCursor();
        cursor.movePosition(QTextCursor::End);
        MemoField()->setTextCursor(cursor);
        MemoField()->textCursor().deletePreviousChar();
    }

    // Where the preview differs from the frame without text: the drawn text.
    QRect InkOnPreview(int frame)
    {
        const QImage shown = View(*form, "LeadFont")->Picture();
        const QImage plain = PlainPreview(frame);
        QRect ink;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != plain.pixel(x, y))
                    ink |= QRect(x, y, 1, 1);
        return ink;
    }

    TextPreview& Preview() { return form->Parts().text.Preview(); }

    // The preview of frame `frame` with no text over it, as DrawFont shows it.
    QImage PlainPreview(int frame)
    {
        ImagingEngine picture;
        picture.SetBitmap(Sequence().EditedFrame(frame));
        EXPECT_EQ(picture.ColorRes(24, kPaletteOptimizedAlt, DitherCode::None, 0), kEngineOk);
        EXPECT_EQ(picture.Size(View(*form, "LeadFont")->width(), View(*form, "LeadFont")->height()), kEngineOk);
        return picture.Bitmap();
    }
};

TEST_F(TextPage, TheFontListWritesEachNameInTheListsFontAndASampleInTheFace)
{
    QListWidget* list = ListBox(*form, "FontList");
    ASSERT_NE(dynamic_cast<FontFaceDelegate*>(list->itemDelegate()), nullptr);
    const QFont listFont = list->font();
    const QRect item(0, 0, 229, 24);
    struct Case {
        QString family;
        bool elided;
    };
    for (const Case& c : {Case{"A Symbol Face", false},
                          Case{"A Family With A Name Far Too Long For The Font List Of The Text Page", true}}) {
        SCOPED_TRACE(c.family.toStdString());
        const FontFaceItemLayout layout = LayOutFontFaceItem(c.family, item, listFont);
        // The name is readable whatever the face draws: it is in the list's font.
        EXPECT_EQ(layout.nameFont, listFont);
        EXPECT_EQ(layout.sampleFont.family(), c.family);
        EXPECT_FALSE(layout.sample.isEmpty());
        EXPECT_TRUE(item.contains(layout.nameRect));
        EXPECT_TRUE(item.contains(layout.sampleRect));
        EXPECT_FALSE(layout.nameRect.intersects(layout.sampleRect));
        EXPECT_LE(QFontMetrics(listFont).horizontalAdvance(layout.name), layout.nameRect.width());
        EXPECT_EQ(layout.name != c.family, c.elided);
        EXPECT_TRUE(layout.note.isEmpty());
    }
    // A dot font names its pixel size between its name and its sample.
    const FontFaceItemLayout dots = LayOutFontFaceItem("Unifont", item, listFont);
    EXPECT_EQ(dots.note, "16px");
    EXPECT_EQ(dots.name, "Unifont");
    EXPECT_LT(dots.nameRect.right(), dots.noteRect.left());
    EXPECT_LT(dots.noteRect.right(), dots.sampleRect.left());
}

TEST_F(TextPage, EmptyMemoLeavesThePreviewAsTheFrame)
{
    AddFrames(2);
    form->Parts().pages.Select(SelectedTabIndex::Text);
    form->Parts().text.Draw();
    ASSERT_TRUE(View(*form, "LeadFont")->HasPicture());
    EXPECT_EQ(View(*form, "LeadFont")->Picture(), PlainPreview(0));
    EXPECT_EQ(form->Parts().text.Preview().RenderedText().image.BitmapWidth(), 4);
    EXPECT_EQ(form->Parts().text.Preview().RenderedText().image.BitmapHeight(), 2);

    Memo(*form, "Memo1")->setPlainText("Hello");
    EXPECT_NE(View(*form, "LeadFont")->Picture(), PlainPreview(0));
}

TEST_F(TextPage, MemoRefusesASixthLine)
{
    Memo(*form, "Memo1")->setPlainText("1\n2\n3\n4\n5");
    TypeAtEnd("\n");
    EXPECT_EQ(Memo(*form, "Memo1")->toPlainText(), "1\n2\n3\n4\n5");

    // A paste that would make seven lines is taken back as a whole.
    Memo(*form, "Memo1")->setPlainText("a\nb");
    TypeAtEnd("c\nd\ne\nf\ng");
    EXPECT_EQ(Memo(*form, "Memo1")->toPlainText(), "a\nb");
    // One that fits stays.
    TypeAtEnd("\nc\nd");
    EXPECT_EQ(Memo(*form, "Memo1")->toPlainText(), "a\nb\nc\nd");
}

TEST_F(TextPage, WrappedMemoLinesCountAndRenderSeparately)
{
    Memo(*form, "Memo1")->resize(52, Memo(*form, "Memo1")->height());
    Memo(*form, "Memo1")->setPlainText("Wrapping words");
    const QStringList lines = form->Parts().text.TextLines();
    EXPECT_GE(lines.size(), 2);
    AddFrames(1);
    form->Parts().text.Draw();
    const int wrappedHeight = form->Parts().text.Preview().RenderedText().image.BitmapHeight();
    Memo(*form, "Memo1")->resize(208, Memo(*form, "Memo1")->height());
    ASSERT_EQ(form->Parts().text.TextLines().size(), 1);
    form->Parts().text.Draw();
    EXPECT_GT(wrappedHeight, form->Parts().text.Preview().RenderedText().image.BitmapHeight());
}

TEST_F(TextPage, FontSizeOutsideTenToThirtySixIsReset)
{
    for (const char* bad : {"9", "37", "", "1a"}) {
        Field(*form, "FontSize")->setText("20");
        ASSERT_EQ(Spinner(*form, "udFont")->Position(), 20);
        Field(*form, "FontSize")->setText(bad);
        EXPECT_EQ(Spinner(*form, "udFont")->Position(), 20) << bad;
        form->Parts().text.SizeFieldLeft();
        EXPECT_EQ(Field(*form, "FontSize")->text(), "20") << bad;
    }
    EXPECT_EQ(form->Parts().text.CurrentStyle().pointSize, 20);
}

TEST_F(TextPage, ColourListHoldsTheFourteenSwatches)
{
    ASSERT_EQ(Combo(*form, "cbFontColor")->count(), kFontColorCount);
    Combo(*form, "cbFontColor")->setCurrentIndex(5);
    EXPECT_EQ(FontColor(form->Parts().text.CurrentStyle().colour), qRgb(255, 0, 0));
}

TEST_F(TextPage, DragStopsAtTheLeftEdgeWhileTheOtherAxisFollows)
{
    AddFrames(1);
    Memo(*form, "Memo1")->setPlainText("Drag");
    form->Parts().text.Preview().SetTextOrigin(20, 10);
    form->Parts().text.Draw();
    const TextRect start = form->Parts().text.Preview().Placement();

    // Pressed away from the text: nothing moves.
    form->Parts().text.Preview().MouseMoved(start.right + 40, start.bottom + 30);
    form->Parts().text.Preview().MousePressed(start.right + 40, start.bottom + 30);
    form->Parts().text.Preview().MouseMoved(start.right + 30, start.bottom + 20);
    form->Parts().text.Preview().MouseReleased();
    EXPECT_EQ(form->Parts().text.Preview().Placement(), start);
    // Pressed just right of the text, then slid onto it with the button
    // down: the text is not grabbed (nor does it leap to the press point).
    form->Parts().text.Preview().MouseMoved(start.right + 10, start.top + 3);
    form->Parts().text.Preview().MousePressed(start.right + 10, start.top + 3);
    form->Parts().text.Preview().MouseMoved(start.right - 1, start.top + 3);
    form->Parts().text.Preview().MouseMoved(start.right, start.top + 3);
    form->Parts().text.Preview().MouseReleased();
    EXPECT_EQ(form->Parts().text.Preview().Placement(), start);

    // Pressed within two pixels of the edge: it moves; left past 0 is refused.
    const QPoint grip(start.left - 2, start.top + 1);
    form->Parts().text.Preview().MouseMoved(grip.x(), grip.y());
    EXPECT_TRUE(form->Parts().text.Preview().ShowsMoveCursor());
    form->Parts().text.Preview().MousePressed(grip.x(), grip.y());
    form->Parts().text.Preview().MouseMoved(grip.x(), grip.y());
    form->Parts().text.Preview().MouseMoved(grip.x() - 30, grip.y() + 5);
    form->Parts().text.Preview().MouseReleased();
    EXPECT_EQ(form->Parts().text.Preview().Placement().left, start.left);
    EXPECT_EQ(form->Parts().text.Preview().Placement().top, start.top + 5);
}

TEST_F(TextPage, RangeInsertIsUndoneInOneStep)
{
    AddFrames(6);
    std::vector<QImage> before;
    for (int i = 0; i < 6; ++i)
        before.push_back(Sequence().EditedFrame(i));
    Memo(*form, "Memo1")->setPlainText("テキスト");
    Combo(*form, "cbFontColor")->setCurrentIndex(1);
    seam->QueueFrameRange({FrameRangeResult::Range, 2, 4});
    Button(*form, "abbInsFontA")->click();
    ASSERT_EQ(seam->CountOf(ModalKind::FrameRange), 1);
    const auto& asked = std::get<FrameRangeRequest>(seam->History().back().request);
    EXPECT_EQ(asked.frameCount, 6);
    EXPECT_EQ(asked.currentFrame, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Sequence().EditedFrame(i) != before[std::size_t(i)], i >= 1 && i <= 3) << i;

    Button(*form, "abbUndo2")->click();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Sequence().EditedFrame(i), before[std::size_t(i)]) << i;
}

TEST_F(TextPage, InsertIntoCurrentFrameRecordsTheAppliedEffect)
{
    AddFrames(3);
    form->Parts().output.SetCurrentFrame(2);
    form->Work().appliedEffect = {4, 0, 2, 1};
    Memo(*form, "Memo1")->setPlainText("Grey");
    Button(*form, "abbInsFont")->click();
    EXPECT_EQ(form->Work().undo.count(), 1);
    EXPECT_EQ(form->Work().undo.Entry(0).applied, (AppliedEffect{4, 0, 2, 1}));
    const QImage changed = Sequence().EditedFrame(1);
    EXPECT_EQ(changed.format(), QImage::Format_RGB888);
    EXPECT_EQ(Sequence().EditedFrame(0).format(), QImage::Format_RGB888);  // untouched, generated at 24 bits
    EXPECT_NE(changed, Sequence().BaseFrame(1));
    EXPECT_EQ(Sequence().EditedFrame(0), Sequence().BaseFrame(0));
}

const QString kJapanese = QStringLiteral("日本語のテキストを入力します。");

// Keys typed into the memo are the memo's, its own Ctrl+Z too: it takes the
// typing back, a line refused at the limit never comes back with it, and the
// history reaches back to the empty memo.
TEST_F(TextPage, TheMemosOwnUndoTakesTypingBackButNeverARefusedLine)
{
    ShowTextTab();
    QPlainTextEdit* memo = MemoField();
    memo->setFocus();
    for (const char* line : {"one", "two", "three", "four", "five"}) {
        if (!memo->toPlainText().isEmpty())
            QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QString::fromLatin1(line));
    }
    ASSERT_EQ(ShownLines(), kMemoLineLimit);
    const QString full = memo->toPlainText();
    QTest::keyClick(memo, Qt::Key_Return);  // a sixth line: refused
    ASSERT_EQ(memo->toPlainText(), full);

    QStringList seen{full};
    for (int i = 0; i < 40 && !memo->toPlainText().isEmpty(); ++i) {
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        const QString now = memo->toPlainText();
        ASSERT_NE(now, seen.back()) << "Ctrl+Z changed nothing after " << i << " steps";
        EXPECT_NE(now, full + QLatin1Char('\n')) << "the refused break came back";
        EXPECT_LE(ShownLines(), kMemoLineLimit);
        seen << now;
    }
    EXPECT_TRUE(memo->toPlainText().isEmpty()) << seen.join(" | ").toStdString();

    // Typing merges into one undo step; a character that would wrap into a
    // sixth line is refused alone, and what was typed before it stays.
    const QString words = QStringLiteral("lit mill fill ill ").repeated(40);
    for (qsizetype i = 0; i < words.size(); ++i) {
        QTest::keyClick(memo, words[i].toLatin1());
        if (memo->toPlainText() != words.left(i + 1)) {
            EXPECT_EQ(memo->toPlainText(), words.left(i)) << i;
            EXPECT_EQ(ShownLines(), kMemoLineLimit);
            EXPECT_GT(i, 40) << "the memo holds five lines of words";
            return;
        }
    }
    ADD_FAILURE() << "no character was refused";
}

TEST_F(TextPage, MemoCountsTheLinesItShowsInBothSizes)
{
    ShowTextTab();
    // Wide glyphs; narrow ones, whose lines end a pixel or two from the
    // width; words that wrap at spaces.
    const QString texts[] = {kJapanese.repeated(8), QString(800, 'i'),
                             QStringLiteral("lit mill fill ill ").repeated(20)};
    for (const FrameSize size : {FrameSize::Small, FrameSize::Large}) {
        SelectSize(size);
        for (const QString& typed : texts) {
            MemoField()->clear();
            // Typed a character at a time: each is kept while the memo shows
            // at most five lines, and the count is always what the memo shows.
            qsizetype refusedAt = -1;
            for (qsizetype i = 0; i < typed.size() && (refusedAt < 0 || i < refusedAt + 12); ++i) {
                TypeAtEnd(QString(typed[i]));
                QCoreApplication::processEvents();
                ASSERT_EQ(form->Parts().text.TextLines().size(), ShownLines())
                    << typed.left(4).toStdString() << " " << MemoField()->toPlainText().size();
                ASSERT_LE(ShownLines(), kMemoLineLimit);
                if (refusedAt < 0 && MemoField()->toPlainText() != typed.left(i + 1)) {
                    // The first character refused is the one that would have
                    // opened a sixth line.
                    refusedAt = i;
                    EXPECT_EQ(MemoField()->toPlainText(), typed.left(i));
                    EXPECT_EQ(ShownLines(), kMemoLineLimit);
                }
            }
            EXPECT_GE(refusedAt, 0) << typed.left(4).toStdString();
            EXPECT_EQ(ShownLines(), kMemoLineLimit);
            // The memo's lines never change width under a scroll bar.
            EXPECT_FALSE(MemoField()->verticalScrollBar()->isVisible());
        }
    }
}

TEST_F(TextPage, LargeToSmallToLargeKeepsWhatWasTypedAndDrawsSevenLines)
{
    ShowTextTab();
    // One paragraph of four LARGE lines.
    const QString text = kJapanese.repeated(4);
    TypeAtEnd(text);
    ASSERT_EQ(MemoField()->toPlainText(), text);
    const int largeLines = ShownLines();
    ASSERT_LE(largeLines, kMemoLineLimit);

    SelectSize(FrameSize::Small);
    ASSERT_GT(ShownLines(), kRenderLineLimit);
    form->Parts().text.Draw();
    QCoreApplication::processEvents();
    // The memo keeps every character; what is drawn is its first seven lines.
    EXPECT_EQ(MemoField()->toPlainText(), text);
    const QStringList drawn = form->Parts().text.TextLines();
    ASSERT_EQ(drawn.size(), kRenderLineLimit);
    EXPECT_TRUE(text.startsWith(drawn.join(QString())));
    EXPECT_LT(drawn.join(QString()).size(), text.size());

    // Over its limit the memo still takes deleting and typing that adds no
    // line; a new line is taken back.
    DeleteLastCharacter();
    EXPECT_EQ(MemoField()->toPlainText(), text.chopped(1));
    TypeAtEnd(text.right(1));
    EXPECT_EQ(MemoField()->toPlainText(), text);
    TypeAtEnd("\nx");
    EXPECT_EQ(MemoField()->toPlainText(), text);

    // Back in LARGE the whole text is there again, in its four lines.
    SelectSize(FrameSize::Large);
    form->Parts().text.Draw();
    EXPECT_EQ(MemoField()->toPlainText(), text);
    EXPECT_EQ(ShownLines(), largeLines);
    EXPECT_EQ(form->Parts().text.TextLines().join(QString()), text);
    TypeAtEnd("\nmore");
    EXPECT_EQ(MemoField()->toPlainText(), text + "\nmore");
}

TEST_F(TextPage, DraggedTextHangsPastTheRightAndBottomEdgesUnderThePointer)
{
    ShowTextTab();
    for (const FrameSize size : {FrameSize::Large, FrameSize::Small}) {
        form->Work().outputSequences.Current().Clear();
        SelectSize(size);
        AddFrames(1);
        MemoField()->setPlainText("Drag");
        Preview().SetTextOrigin(10, 10);
        form->Parts().text.Draw();
        const QSize preview = View(*form, "LeadFont")->size();

        // Taken three pixels into the text.
        const QPoint press(13, 13);
        Preview().MouseMoved(press.x(), press.y());
        ASSERT_TRUE(Preview().ShowsMoveCursor());
        Preview().MousePressed(press.x(), press.y());
        const QPoint path[] = {{60, 30},
                               {preview.width() / 2, preview.height() / 2},
                               {preview.width() - 20, preview.height() - 20},
                               {preview.width() - kTextKeptInView + 3, preview.height() - kTextKeptInView + 3}};
        for (const QPoint pointer : path) {
            Preview().MouseMoved(pointer.x(), pointer.y());
            const TextRect at = Preview().Placement();
            // The place it was taken at stays under the pointer...
            EXPECT_EQ(QPoint(at.left, at.top) + QPoint(3, 3), pointer);
            // ...and the drawn glyphs stay within the grab area.
            const QRect ink = InkOnPreview(0);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_GE(ink.left(), at.left - kTextHitMargin) << pointer.x();
            EXPECT_GE(ink.top(), at.top - kTextHitMargin) << pointer.y();
            EXPECT_LE(ink.right(), at.right + kTextHitMargin) << pointer.x();
            EXPECT_LE(ink.bottom(), at.bottom + kTextHitMargin) << pointer.y();
        }
        // Past the reach the text stops; back within it, it is under the
        // pointer again.
        Preview().MouseMoved(preview.width() + 40, preview.height() + 40);
        EXPECT_EQ(Preview().Placement().left, preview.width() - kTextKeptInView);
        EXPECT_EQ(Preview().Placement().top, preview.height() - kTextKeptInView);
        Preview().MouseMoved(50, 40);
        EXPECT_EQ(QPoint(Preview().Placement().left, Preview().Placement().top), QPoint(47, 37));
        Preview().MouseMoved(preview.width() - kTextKeptInView + 3, preview.height() - kTextKeptInView + 3);
        Preview().MouseReleased();
        const TextRect hanging = Preview().Placement();
        EXPECT_GT(hanging.right, preview.width());
        EXPECT_GT(hanging.bottom, preview.height());

        // Inserted, the text is cut off at the frame's right and bottom edge.
        const QImage before = Sequence().EditedFrame(0);
        Button(*form, "abbInsFont")->click();
        const QImage after = Sequence().EditedFrame(0);
        ASSERT_EQ(after.size(), before.size());
        const QPoint corner(int(Preview().FramePosition().x()), int(Preview().FramePosition().y()));
        EXPECT_GT(corner.x(), after.width() - 8);
        EXPECT_GT(corner.y(), after.height() - 8);
        bool changed = false;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                const bool differs = after.pixel(x, y) != before.pixel(x, y);
                if (x < corner.x() || y < corner.y()) {
                    ASSERT_FALSE(differs) << x << "," << y;
                }
                changed |= differs;
            }
        EXPECT_TRUE(changed);
    }
}

TEST_F(TextPage, RotationSliderShowsItsAngle)
{
    QLabel* value = Label(*form, "tbFontAngleValue");
    EXPECT_EQ(value->text(), QStringLiteral("0\u00b0"));
    Slider(*form, "tbFontAngle")->setValue(45);
    EXPECT_EQ(value->text(), QStringLiteral("45\u00b0"));
    Slider(*form, "tbFontAngle")->setValue(360);
    EXPECT_EQ(value->text(), QStringLiteral("360\u00b0"));
}

}  // namespace
}  // namespace frameloom::test
