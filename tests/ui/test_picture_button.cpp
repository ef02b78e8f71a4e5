/*
 * Checks how a button picks a cell from its four-cell glyph strip, places its caption, and moves
 * between its states. Many tests ask PlanDrawing for the cell, rectangles and text positions, so
 * nothing has to be painted; the pressed state is passed in there as an argument, while enabled
 * and checked come from the button. The click tests go through real clicks or mouse events, and
 * the shadow test counts pixels of a grabbed image.
 */
#include "ui/opaque_region.h"
#include "ui/picture_button.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

// A strip of four cells of width cellWidth; each cell a flat colour with a
// key-coloured (green) left column, so the shape of every cell is known.
QImage Strip(int cellWidth, int height)
{
    QImage strip(cellWidth * 4, height, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(10, 10, 10), qRgb(20, 20, 20), qRgb(30, 30, 30), qRgb(40, 40, 40)};
    // Column 0 of each cell is green down to the last row, so the strip's bottom-left pixel is
    // green and makes green the key.
    for (int cell = 0; cell < 4; ++cell)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < cellWidth; ++x)
                strip.setPixel(cell * cellWidth + x, y, x == 0 ? qRgb(0, 255, 0) : colours[cell]);
    return strip;
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint pos)
{
    // The last button argument is the set still held after the event: none once the left button is
    // released, left otherwise.
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

TEST(PictureButton, ChoosesCellAndStateFirstMatchWins)
{
    struct Case {
        bool enabled, pressed, down;
        int cell;
    };
    // Disabled beats pressed and pressed beats down: {false, true, true} gives cell 1, and {true,
    // true, true} gives cell 3.
    const Case cases[] = {
        {false, false, false, 1}, {false, true, true, 1}, {false, false, true, 1}, {true, true, false, 3},
        {true, true, true, 3},    {true, false, true, 2}, {true, false, false, 0},
    };
    PictureButton button;
    button.resize(20, 20);
    button.SetGlyph(Strip(20, 20));
    for (const Case& c : cases) {
        button.setEnabled(c.enabled);
        button.setChecked(c.down);
        const PictureButton::DrawPlan plan = button.PlanDrawing(c.pressed);
        EXPECT_EQ(plan.cell, c.cell) << c.enabled << c.pressed << c.down;
        EXPECT_EQ(plan.state, c.cell);  // the states are numbered like the cells
        // The cell's left edge in the strip is its number times the cell width, so cell 3 starts
        // at 60.
        EXPECT_EQ(plan.source.left(), c.cell * 20);
    }
}

TEST(PictureButton, NarrowCellsAndShortGlyphsLimitTheDrawnArea)
{
    PictureButton button;
    button.resize(27, 27);
    button.SetGlyph(Strip(10, 20));  // a 40-pixel strip: 10-pixel cells
    EXPECT_EQ(button.CellWidth(), 10);
    const PictureButton::DrawPlan plan = button.PlanDrawing(false);
    EXPECT_EQ(plan.source, QRect(0, 0, 10, 20));
    EXPECT_EQ(plan.dest, QRect(0, 0, 10, 20));

    button.SetGlyph(Strip(40, 40));  // wider and taller than the button
    const PictureButton::DrawPlan big = button.PlanDrawing(false);
    // Source and destination are cut to the smaller of cell and button, here 27 of 40 pixels, and
    // the glyph is not scaled down.
    EXPECT_EQ(big.source, QRect(0, 0, 27, 27));
    EXPECT_EQ(big.dest, QRect(0, 0, 27, 27));
}

TEST(PictureButton, CaptionShiftFollowsTheModeAndState)
{
    // {capShift, shift when up, down, pressed}
    struct Case {
        CaptionShift mode;
        int up, down, pressed;
    };
    const Case cases[] = {
        {CaptionShift::DownOrPressed, 0, 1, 1},
        {CaptionShift::Down, 0, 1, 0},
        {CaptionShift::Pressed, 0, 0, 1},
        {CaptionShift::Never, 0, 0, 0},
    };
    PictureButton button;
    button.resize(69, 24);
    button.setText(QStringLiteral("Start"));
    const QFontMetrics metrics(button.font());
    // The centring rounds up, and the shadow lies one pixel right of and below the text. With a
    // caption 30 pixels wide, x is (69 - 30 + 1) / 2 + 1 = 21 for the shadow and 20 for the text.
    const QPoint base((69 - metrics.horizontalAdvance(QStringLiteral("Start")) + 1) / 2 + 1,
                      (24 - metrics.height() + 1) / 2 + 1);
    for (const Case& c : cases) {
        button.SetCaptionShift(c.mode);
        button.setChecked(false);
        const auto up = button.PlanDrawing(false);
        button.setChecked(true);
        const auto down = button.PlanDrawing(false);
        // The latch is still down here, so mode Down giving 0 shows that pressed replaces down
        // instead of adding to it.
        const auto pressed = button.PlanDrawing(true);
        EXPECT_EQ(up.shadowPos, base + QPoint(c.up, c.up)) << int(c.mode);
        EXPECT_EQ(down.shadowPos, base + QPoint(c.down, c.down)) << int(c.mode);
        EXPECT_EQ(pressed.shadowPos, base + QPoint(c.pressed, c.pressed)) << int(c.mode);
        EXPECT_EQ(pressed.textPos, pressed.shadowPos - QPoint(1, 1));
    }
    button.setText(QString());
    EXPECT_FALSE(button.PlanDrawing(false).hasCaption);
}

TEST(PictureButton, ATogglingClickMovesTheLatchBeforeTheClickHandlers)
{
    PictureButton button;
    button.resize(27, 27);
    button.SetGlyph(Strip(27, 27));
    button.SetClickLatch(ClickLatch::Toggles);
    std::vector<bool> seen;
    // The handler records the latch as it finds it: true after the first click means that the
    // toggle came before the signal.
    QObject::connect(&button, &QAbstractButton::clicked, [&] { seen.push_back(button.isChecked()); });

    button.click();
    button.click();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // Held while down: the pressed cell; released: the click makes it up.
    button.setChecked(true);
    EXPECT_EQ(button.ButtonState(), kStateDown);
    // Press and release both lie inside the 27 x 27 button, as a release outside would not count
    // as a click.
    SendMouse(&button, QEvent::MouseButtonPress, QPoint(13, 13));
    EXPECT_EQ(button.ButtonState(), kStatePressed);
    SendMouse(&button, QEvent::MouseButtonRelease, QPoint(13, 13));
    EXPECT_FALSE(button.isChecked());
    EXPECT_EQ(button.ButtonState(), kStateUp);
    EXPECT_EQ(button.PlanDrawing(false).cell, 0);
}

TEST(PictureButton, OtherwiseAClickLeavesTheLatchAlone)
{
    PictureButton button;
    button.setChecked(true);
    // No latch mode has been set, so by default a click keeps the checked state that setChecked
    // gave.
    button.click();
    EXPECT_TRUE(button.isChecked());
    button.setEnabled(false);
    EXPECT_EQ(button.ButtonState(), kStateDisabled);  // disabled wins over down
}

TEST(PictureButton, TransparentShapeFollowsTheShownCell)
{
    QImage strip = Strip(20, 20);
    // The down cell (2) also keys its top row.
    for (int x = 40; x < 60; ++x)
        strip.setPixel(x, 0, qRgb(0, 255, 0));
    PictureButton button;
    button.resize(20, 20);
    button.SetGlyph(strip);
    button.SetTransparent(true);
    // The key stays the strip's green bottom-left pixel for every cell, even when the shown cell
    // is another one.
    EXPECT_EQ(button.Shape(), OpaqueRegion(strip, 0, 0, 20, 20));
    button.setChecked(true);
    EXPECT_EQ(button.Shape(), OpaqueRegion(strip, 40, 0, 60, 20));
    // The shape is relative to the cell: (5, 0) is strip pixel (45, 0), in the row keyed above.
    EXPECT_FALSE(button.Shape().contains(QPoint(5, 0)));
    button.SetTransparent(false);
    // An opaque button reports an empty region, which here stands for no special shape rather than
    // for nothing visible.
    EXPECT_TRUE(button.Shape().isEmpty());
}

TEST(PictureButton, ShadowlessDrawsNoShadowCopy)
{
    QImage grey(4 * 40, 30, QImage::Format_RGB32);
    // The background has to fail the shadow test below: its red of 128 is under 200 and its green
    // of 140 is over 60.
    grey.fill(qRgb(128, 140, 150));
    PictureButton button;
    button.resize(40, 30);
    button.SetGlyph(grey);
    button.setText(QStringLiteral("WM"));
    button.SetShadowColor(QColor(255, 0, 0));
    auto countShadow = [&] {
        const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Thresholds instead of an exact match allow for the blended edges of smoothed
                // text.
                n += c.red() > 200 && c.green() < 60;
            }
        return n;
    };
    // This count proves that the shadow can be detected at all; without it the zero below would
    // mean little.
    EXPECT_GT(countShadow(), 0);
    button.SetShadowless(true);
    EXPECT_EQ(countShadow(), 0);
}

}  // namespace
}  // namespace frameloom
