#include "test_effects_fixture.h"

#include "text/font_colors.h"
#include "text/text_style.h"
#include "ui/picture_button.h"
#include "ui/up_down.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace frameloom::test {
namespace {

class TextPage : public PageWindow {
protected:
    void TypeAtEnd(const QString& text)
    {
        QTextCursor cursor = Memo(*form, "Memo1")->textCursor();
        cursor.movePosition(QTextCursor::End);
        Memo(*form, "Memo1")->setTextCursor(cursor);
        Memo(*form, "Memo1")->insertPlainText(text);
    }

    // The preview of frame `frame` with no text over it, as DrawFont shows it.
    QImage PlainPreview(int frame)
    {
        ImagingEngine picture;
        picture.SetBitmap(Sequence().EditedFrame(frame));
        picture.ColorRes(24, kPaletteOptimizedAlt, DitherCode::None, 0);
        picture.Size(View(*form, "LeadFont")->width(), View(*form, "LeadFont")->height());
        return picture.Bitmap();
    }
};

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
    EXPECT_EQ(form->Work().undo.Entry(0).snapshot, (UndoSnapshot{4, 0, 2, 1}));
    const QImage changed = Sequence().EditedFrame(1);
    EXPECT_EQ(changed.format(), QImage::Format_RGB888);
    EXPECT_EQ(Sequence().EditedFrame(0).format(), QImage::Format_RGB888);  // untouched, generated at 24 bits
    EXPECT_NE(changed, Sequence().BaseFrame(1));
    EXPECT_EQ(Sequence().EditedFrame(0), Sequence().BaseFrame(0));
}

}  // namespace
}  // namespace frameloom::test
