// frameloom-cli make with a moving text, judged from the file it writes: a
// white dot-font text on black frames, found again in each frame read back.

#include "run_cli.h"

#include "panelfile/panel_file_reader.h"
#include "support/packaged_fonts.h"
#include "support/source_fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace frameloom::test {
namespace {

// The box around the pixels of frame that are not black; empty for none.
QRect InkBox(const QImage& frame)
{
    QRect box;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if ((frame.pixel(x, y) & 0xffffff) != 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

class MakeMotion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // make finds the face by its family, as the installed font.
        ASSERT_EQ(PackagedFontFamily(kMisakiGothic), QStringLiteral("MisakiGothic"));
        QImage black(256, 64, QImage::Format_RGB888);
        black.fill(Qt::black);
        ASSERT_TRUE(fixtures::WriteStill(dir.filePath(QStringLiteral("black.png")), black, "PNG"));
    }

    // The frames make writes for options (after the still and the text).
    std::vector<QImage> Make(const QStringList& options)
    {
        const QString out = dir.filePath(QStringLiteral("m.qpa"));
        const CliResult run = RunCli(QStringList{"make", "-o", out, dir.filePath(QStringLiteral("black.png")), "--text",
                                                 "Go", "--font", "MisakiGothic", "--size", "8px", "--color", "white"}
                                     + options);
        EXPECT_EQ(run.status, 0) << run.err.constData();
        ImagingEngine large;
        ImagingEngine small;
        EXPECT_EQ(ReadPanelFile(out, large, small), PanelFileStatus::Ok);
        std::vector<QImage> frames;
        for (int i = 0; i < large.BitmapListCount(); ++i)
            frames.push_back(large.BitmapListItem(i));
        return frames;
    }

    QTemporaryDir dir;
};

TEST_F(MakeMotion, ScrollLeftEntersAtTheRightEdgeAndLeavesAtTheLeftWithEvenSteps)
{
    const std::vector<QImage> frames = Make({"--frames", "40", "--at", "0,20", "--scroll", "left", "--frames", "1-40"});
    ASSERT_EQ(frames.size(), 40u);
    int width = 0;
    for (const QImage& frame : frames)
        width = std::max(width, InkBox(frame).width());
    ASSERT_GT(width, 4);
    // The first frame shows the leading column only, the last the trailing one.
    EXPECT_EQ(InkBox(frames.front()).left(), 255);
    EXPECT_EQ(InkBox(frames.front()).width(), 1);
    EXPECT_EQ(InkBox(frames.back()).left(), 0);
    EXPECT_EQ(InkBox(frames.back()).width(), 1);
    // The leading column's place in each frame: where the ink starts while it
    // comes in, found from its end while it goes out at the left.
    // Along the row of --at: the glyphs (from row 20 down) never leave the
    // rows they cover in the middle of the run, where they are whole.
    const QRect whole = InkBox(frames[20]);
    ASSERT_EQ(whole.width(), width);
    EXPECT_GE(whole.top(), 20);
    EXPECT_LT(whole.bottom(), 20 + 8);
    std::vector<int> lead;
    for (const QImage& frame : frames) {
        const QRect box = InkBox(frame);
        ASSERT_FALSE(box.isEmpty());
        EXPECT_TRUE(box.top() >= whole.top() && box.bottom() <= whole.bottom());
        lead.push_back(box.left() > 0 ? box.left() : box.right() - (width - 1));
    }
    const int distance = 255 + width - 1;
    for (std::size_t k = 1; k < lead.size(); ++k) {
        const int step = lead[k - 1] - lead[k];
        EXPECT_TRUE(step == distance / 39 || step == distance / 39 + 1) << k << ": " << step;
    }
    EXPECT_EQ(lead.back(), 1 - width);
}

TEST_F(MakeMotion, TravelGoesInAStraightEvenLine)
{
    const std::vector<QImage> frames = Make({"--frames", "9", "--at", "0,0", "--to", "200,40", "--frames", "1-9"});
    ASSERT_EQ(frames.size(), 9u);
    const QRect first = InkBox(frames.front());
    ASSERT_FALSE(first.isEmpty());
    for (int k = 0; k < 9; ++k) {
        const QRect box = InkBox(frames[std::size_t(k)]);
        EXPECT_EQ(box.topLeft(), first.topLeft() + QPoint(25 * k, 5 * k)) << k;
        EXPECT_EQ(box.size(), first.size()) << k;
    }
}

}  // namespace
}  // namespace frameloom::test
