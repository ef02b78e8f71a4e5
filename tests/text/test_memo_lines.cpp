#include "text/memo_lines.h"
#include "text/text_style.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// A face whose Latin letters are 6 pixels wide and whose Japanese ones are 12
// at 12 pixels, so every wrap point below can be worked out by hand.
QFont GridFont()
{
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
    font.setPixelSize(12);
    return font;
}

class MemoLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QFontMetricsF metrics(font);
        if (QFontInfo(font).family() != font.family() || metrics.horizontalAdvance(u'a') != 6
            || metrics.horizontalAdvance(u'日') != 12)
            GTEST_SKIP() << "needs Noto Sans Mono CJK JP (fonts-noto-cjk)";
    }

    const QFont font = GridFont();
};

// The memo's two boxes: 208 and 52 pixels wide, a one-pixel frame, a
// four-pixel document margin and a 14-pixel scroll bar.
MemoBox Box(int width, bool scrollBar)
{
    return {width, 1, 4.0, 14, scrollBar};
}

const QString kJapanese = QStringLiteral("日本語のテキストを入力します。");

TEST(MemoBoxWidth, FrameMarginsAndAShownScrollBarTakeTheirRoom)
{
    const struct {
        MemoBox box;
        double width;
    } cases[] = {
        {Box(208, false), 198}, {Box(208, true), 184},        {Box(52, false), 42},
        {Box(52, true), 28},    {{52, 2, 3.5, 17, true}, 24}, {Box(20, true), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemoLineWidth(c.box), c.width) << c.box.width << " bar " << c.box.scrollBarShown;
}

TEST_F(MemoLayout, CountFollowsWidthAndScrollBar)
{
    // Three full-width characters fit 42 pixels, two fit 28; the full stop
    // never starts a line, so it takes "す" down with it.
    const struct {
        MemoBox box;
        QStringList lines;
    } cases[] = {
        {Box(52, false), {"日本語", "のテキ", "ストを", "入力し", "ます。"}},
        {Box(52, true), {"日本", "語の", "テキ", "スト", "を入", "力し", "ま", "す。"}},
        {Box(208, false), {kJapanese}},
        {Box(208, true), {kJapanese}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapLines(kJapanese, font, MemoLineWidth(c.box)), c.lines)
            << c.box.width << " bar " << c.box.scrollBarShown;
}

TEST_F(MemoLayout, LinesKnowWhereTheyStart)
{
    // 45 pixels hold seven letters: words wrap at their spaces, which belong
    // to neither line; a word too long for a line is broken anywhere.
    const struct {
        QString text;
        QList<MemoLine> lines;
    } cases[] = {
        {"abc def ghi", {{0, "abc def"}, {8, "ghi"}}},
        {"abcdefghij", {{0, "abcdefg"}, {7, "hij"}}},
        {"one\r\ntwo\rthree\u2028four\u2029five\n", {{0, "one"}, {5, "two"}, {9, "three"}, {15, "four"}, {20, "five"}}},
        {"a\n\nb", {{0, "a"}, {2, ""}, {3, "b"}}},
        {"\n", {{0, ""}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayOutMemoLines(c.text, font, 45), c.lines) << c.text.toStdString();
    // No width: lines break only where the text does.
    EXPECT_EQ(WrapLines("abc def ghi\nx", font, 0), QStringList({"abc def ghi", "x"}));
}

TEST_F(MemoLayout, CutKeepsTheFirstDisplayLinesAsTheyWere)
{
    const struct {
        QString text;
        double width;
        int maxLines;
        QString kept;
    } cases[] = {
        {"1\n2\n3\n4\n5\n6\n7\n8\n9", 45, 7, "1\n2\n3\n4\n5\n6\n7"},
        {"a\r\nb\r\nc", 45, 2, "a\r\nb"},
        {"abcdefghij\nxy", 45, 2, "abcdefghij"},
        {"abc def ghi jkl", 45, 1, "abc def "},
        {kJapanese, 28, 7, "日本語のテキストを入力しま"},
        {kJapanese, 28, 8, kJapanese},
        {kJapanese, 42, 7, kJapanese},
        {"abc", 45, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text.left(MemoCutLength(c.text, font, c.width, c.maxLines)), c.kept)
            << c.text.toStdString() << " / " << c.maxLines;
}

TEST_F(MemoLayout, LargeToSmallToLargeKeepsTheTextOneParagraph)
{
    // Five LARGE lines of one paragraph; the SMALL memo shows many more.
    QString text;
    for (int i = 0; i < 5 * 16; ++i)
        text += kJapanese[i % kJapanese.size()];
    const double large = MemoLineWidth(Box(208, false));
    const double small = MemoLineWidth(Box(52, false));
    ASSERT_EQ(WrapLines(text, font, large).size(), kMemoLineLimit);
    const QStringList smallLines = WrapLines(text, font, small);
    ASSERT_GT(smallLines.size(), kRenderLineLimit);

    const QString cut = text.left(MemoCutLength(text, font, small, kRenderLineLimit));
    EXPECT_FALSE(cut.contains('\n'));
    EXPECT_TRUE(text.startsWith(cut));
    EXPECT_EQ(WrapLines(cut, font, small), smallLines.mid(0, kRenderLineLimit));
    // Back in LARGE the seven short lines join up again, within the limit.
    EXPECT_EQ(WrapLines(cut, font, large), QStringList({cut.left(16), cut.mid(16)}));
}

TEST(MemoEdit, OnlyEditsThatAddLinesPastTheLimitAreTakenBack)
{
    const struct {
        int before;
        int after;
        int limit;
        bool kept;
    } cases[] = {
        {4, 5, 5, true}, {5, 6, 5, false}, {2, 7, 5, false}, {5, 5, 5, true},  {7, 7, 5, true},
        {7, 6, 5, true}, {7, 8, 5, false}, {6, 0, 5, true},  {3, 40, 0, true}, {3, 40, -1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemoKeepsEdit(c.before, c.after, c.limit), c.kept)
            << c.before << " -> " << c.after << " limit " << c.limit;
}

TEST_F(MemoLayout, MemoOverItsLimitStillTakesDeletingAndTyping)
{
    // The SMALL memo after the cut: seven lines where five are allowed.
    const double small = 42;
    const QString memo = "日本語のテキストを入力します。日本語の";
    const int lines = int(WrapLines(memo, font, small).size());
    ASSERT_EQ(lines, kRenderLineLimit);

    const QString deleted = memo.chopped(1);
    EXPECT_TRUE(MemoKeepsEdit(lines, int(WrapLines(deleted, font, small).size()), kMemoLineLimit));
    const QString typed = memo + "x";  // the last line has room for it
    EXPECT_TRUE(MemoKeepsEdit(lines, int(WrapLines(typed, font, small).size()), kMemoLineLimit));
    const QString longer = memo + "\nx";  // one more line
    EXPECT_EQ(WrapLines(longer, font, small).size(), kRenderLineLimit + 1);
    EXPECT_FALSE(MemoKeepsEdit(lines, int(WrapLines(longer, font, small).size()), kMemoLineLimit));
}

TEST(MemoEdit, FinalLineBreakGoesAtOrAboveTheLimit)
{
    const struct {
        QString text;
        int lines;
        bool dropped;
    } cases[] = {
        {"1\n2\n3\n4\n5\n", 5, true}, {"1\n2\n3\n4\n5\r\n", 5, true},
        {"1\n2\n3\n4\n", 4, false},   {"1\n2\n3\n4\n5", 5, false},
        {"long\n", 7, true},          {"", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemoDropsFinalBreak(c.text, c.lines, kMemoLineLimit), c.dropped) << c.text.toStdString();
    EXPECT_FALSE(MemoDropsFinalBreak("1\n2\n3\n4\n5\n", 5, 0));
}

TEST(MemoEdit, TheStretchAnEditChangedIsFoundBetweenTheTwoTexts)
{
    struct Case {
        const char* before;
        const char* after;
        qsizetype start;
        qsizetype length;
        const char* replaced;
    };
    const Case cases[] = {
        {"abc", "abXc", 2, 1, ""},                      // typed inside
        {"abc", "ac", 1, 0, "b"},                       // deleted
        {"abc", "abc", 3, 0, ""},                       // nothing
        {"", "x", 0, 1, ""},                            // into an empty memo
        {"aaa", "aaaa", 3, 1, ""},                      // repeated letters: taken at the end
        {"1\n2", "1\n\n2", 2, 1, ""},                   // a line break between equal lines
        {"hello world", "hello there", 6, 5, "world"},  // a selection typed over
        {"ab", "", 0, 0, "ab"},                         // everything deleted
    };
    for (const Case& c : cases) {
        const QString before = QString::fromUtf8(c.before);
        const QString after = QString::fromUtf8(c.after);
        const MemoEditSpan span = EditSpan(before, after);
        EXPECT_EQ(span.start, c.start) << c.before << " -> " << c.after;
        EXPECT_EQ(span.length, c.length) << c.before << " -> " << c.after;
        EXPECT_EQ(span.replaced, QString::fromUtf8(c.replaced)) << c.before << " -> " << c.after;
        // Putting the old stretch back gives the old text.
        EXPECT_EQ(QString(after).replace(span.start, span.length, span.replaced), before) << c.before;
    }
}

}  // namespace
}  // namespace frameloom
