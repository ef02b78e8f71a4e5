// The unit view window: the frame as the unit shows it, at whole scales, as
// dots or plain, with the save choices in its context menu.

#include "ui/unit_view_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>

#include <gtest/gtest.h>

#include <vector>

namespace frameloom {
namespace {

// Every pixel's index follows from its place, so a misplaced or wrongly scaled picture compares
// unequal: (1, 1) holds 10, and (100, 0) holds 300 % 256 = 44. Blue falls by one per entry, so no
// two entries share a colour, and most carry low bits the unit drops.
QImage IndexedFrame(int width, int height)
{
    QImage frame(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, (i * 5) % 256, 255 - i);
    frame.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.scanLine(y)[x] = uchar((x * 3 + y * 7) % 256);
    return frame;
}

// sendEvent hands the key straight to the widget and returns once it is handled, so no focus or
// event loop is needed and the caller can check the result at once.
void Press(QWidget& widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

// The window as it paints itself.
QImage Painted(UnitViewWindow& view)
{
    // QImage equality also compares formats; RGB32 is the format DrawUnitFrame returns, so a piece
    // of the grab can be compared with Drawn().
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(UnitViewWindow, ShowsTheFrameAsTheUnitsDotsAtThreeTimesByDefault)
{
    UnitViewWindow view;
    EXPECT_EQ(view.Scale(), 3);
    EXPECT_TRUE(view.Dots());
    // No frame has been shown yet, so the hint assumes 256 × 64 at three times, plus a margin of 8
    // on each side and 20 more rows below.
    EXPECT_EQ(view.sizeHint(), QSize(768 + 16, 192 + 16 + 20));
    const QImage frame = IndexedFrame(256, 64);
    view.ShowFrame(frame);
    EXPECT_EQ(view.Drawn(), DrawUnitFrame(frame, UnitDrawing{3, UnitLook::Dots}));
    EXPECT_FALSE(view.MarkedNotReduced());
    view.show();
    const QImage painted = Painted(view);
    EXPECT_EQ(painted.copy(8, 8, 768, 192), view.Drawn());
    EXPECT_EQ(painted.pixel(3, 3), qRgb(0, 0, 0));
}

TEST(UnitViewWindow, SmallFramesShowAtTheirOwnSizeAndTheWindowFollowsTheScale)
{
    UnitViewWindow view;
    std::vector<int> scales;
    QObject::connect(&view, &UnitViewWindow::ScaleChanged, [&](int s) { scales.push_back(s); });
    view.ShowFrame(IndexedFrame(64, 64));
    EXPECT_EQ(view.Drawn().size(), QSize(192, 192));
    EXPECT_EQ(view.size(), QSize(192 + 16, 192 + 16 + 20));
    struct Case {
        int asked, scale;
    };
    // Scales are held to 1..8: 9 becomes 8 and 0 becomes 1. The window follows each time, so at
    // scale 1 it is 80 × 100.
    for (const Case& c : {Case{8, 8}, Case{9, 8}, Case{0, 1}, Case{5, 5}}) {
        view.SetScale(c.asked);
        EXPECT_EQ(view.Scale(), c.scale) << c.asked;
        EXPECT_EQ(view.Drawn().size(), QSize(64, 64) * c.scale) << c.asked;
        EXPECT_EQ(view.size(), QSize(64 * c.scale + 16, 64 * c.scale + 36)) << c.asked;
    }
    EXPECT_EQ(scales, (std::vector<int>{8, 1, 5}));  // 9 after 8 changed nothing
    // Back to a LARGE frame: the window is as wide as it at the scale.
    view.ShowFrame(IndexedFrame(256, 64));
    // The scale of 5 outlives the change of frame: 1296 × 356.
    EXPECT_EQ(view.size(), QSize(256 * 5 + 16, 64 * 5 + 36));
}

TEST(UnitViewWindow, TheMenuTurnsDotsOffAndChoosesTheScale)
{
    UnitViewWindow view;
    const QImage frame = IndexedFrame(256, 64);
    view.ShowFrame(frame);
    std::vector<bool> dots;
    QObject::connect(&view, &UnitViewWindow::DotsChanged, [&](bool on) { dots.push_back(on); });
    QAction* dotsAction = nullptr;
    QAction* sixTimes = nullptr;
    for (QAction* action : view.ContextMenu()->actions()) {
        if (action->text() == QStringLiteral("Dots"))
            dotsAction = action;
        if (action->text() == QStringLiteral("6×"))
            sixTimes = action;
    }
    // Stops here if a text was not found, before either pointer is used.
    ASSERT_TRUE(dotsAction && sixTimes);
    EXPECT_TRUE(dotsAction->isChecked());
    // Triggering a checkable action flips it, as a click in the menu would.
    dotsAction->trigger();
    EXPECT_FALSE(view.Dots());
    EXPECT_EQ(dots, std::vector<bool>{false});
    EXPECT_EQ(view.Drawn(), DrawUnitFrame(frame, UnitDrawing{3, UnitLook::Plain}));
    sixTimes->trigger();
    EXPECT_EQ(view.Scale(), 6);
    EXPECT_EQ(view.Drawn(), DrawUnitFrame(frame, UnitDrawing{6, UnitLook::Plain}));
    view.SetDots(true);
    // The action fetched earlier must still be the live one: a change made in code has to move its
    // check mark, and is reported once like one made from the menu.
    EXPECT_TRUE(dotsAction->isChecked());
    EXPECT_EQ(dots, (std::vector<bool>{false, true}));
    // The keys do the same: + and - step the scale, D the dots.
    Press(view, Qt::Key_Plus);
    EXPECT_EQ(view.Scale(), 7);
    Press(view, Qt::Key_Minus);
    Press(view, Qt::Key_Minus);
    EXPECT_EQ(view.Scale(), 5);
    Press(view, Qt::Key_D);
    EXPECT_FALSE(view.Dots());
}

TEST(UnitViewWindow, SaveAnimationOffersEveryFormat)
{
    UnitViewWindow view;
    std::vector<AnimationFormat> asked;
    QObject::connect(&view, &UnitViewWindow::SaveAnimationRequested,
                     [&](AnimationFormat format) { asked.push_back(format); });
    QMenu* save = nullptr;
    for (QAction* action : view.ContextMenu()->actions())
        if (action->menu() && action->text() == QStringLiteral("Save animation"))
            save = action->menu();
    ASSERT_NE(save, nullptr);
    const QList<QAction*> choices = save->actions();
    // Fatal on a mismatch, since the loop below indexes four choices.
    ASSERT_EQ(choices.size(), 4);
    const AnimationFormat order[] = {AnimationFormat::Gif, AnimationFormat::Apng, AnimationFormat::Webp,
                                     AnimationFormat::Mp4};
    for (int i = 0; i < 4; ++i) {
        choices[i]->trigger();
        // Exactly one request per trigger; this also guarantees that asked[i] exists.
        ASSERT_EQ(asked.size(), std::size_t(i + 1));
        EXPECT_EQ(asked[std::size_t(i)], order[i]) << i;
    }
    // Texts from the message file replace the English ones.
    UnitViewTexts texts;
    texts.saveAnimation = QStringLiteral("アニメーションを保存…");
    texts.formats[3] = QStringLiteral("MP4…");
    texts.title = QStringLiteral("実機表示");
    // The submenu and its actions were fetched before this call, so the texts must be changed in
    // place; rebuilding the menu would leave these pointers stale. formats[3] belongs to the
    // fourth choice, Mp4.
    view.SetTexts(texts);
    EXPECT_EQ(save->title(), texts.saveAnimation);
    EXPECT_EQ(choices[3]->text(), QStringLiteral("MP4…"));
    EXPECT_EQ(view.windowTitle(), texts.title);
}

TEST(UnitViewWindow, AFrameNotReducedIsMarkedBelowThePicture)
{
    UnitViewWindow view;
    view.show();
    auto noteColoured = [&] {
        const QImage painted = Painted(view);
        int count = 0;
        // Starts under the picture (margin 8 + 192 rows), so that no pixel of the frame itself is
        // counted.
        for (int y = 8 + 192; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                count += painted.pixel(x, y) == qRgb(224, 176, 64) ? 1 : 0;
        return count;
    };
    // The conversion keeps the palette's full colours, such as (1, 5, 254) for entry 1, which is
    // off the unit's grid of multiples of 8.
    view.ShowFrame(IndexedFrame(256, 64).convertToFormat(QImage::Format_RGB888));
    EXPECT_TRUE(view.MarkedNotReduced());
    // A loose lower bound: only pixels of exactly the note's colour count, not blended edges.
    EXPECT_GT(noteColoured(), 20);
    view.ShowFrame(IndexedFrame(256, 64));
    EXPECT_FALSE(view.MarkedNotReduced());
    EXPECT_EQ(noteColoured(), 0);
    view.ShowFrame(QImage());
    EXPECT_TRUE(view.Drawn().isNull());
}

TEST(UnitViewWindow, PlacementComesBackAndStaysOnAScreen)
{
    UnitViewWindow view;
    // Places are taken relative to the available area, which need not start at (0, 0).
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect place(screen.left() + 40, screen.top() + 30, 800, 240);
    view.SetPlacement(place);
    EXPECT_EQ(view.Placement(), place);
    view.SetPlacement(QRect(screen.right() + 5000, screen.bottom() + 5000, 800, 240));
    // Overlapping the screen is enough; the window need not lie wholly on it.
    EXPECT_TRUE(screen.intersects(view.Placement())) << view.Placement().x() << "," << view.Placement().y();
    int closed = 0;
    QObject::connect(&view, &UnitViewWindow::Closed, [&] { ++closed; });
    view.show();
    view.close();
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace frameloom
