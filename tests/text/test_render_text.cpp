/*
 * Checks drawn text pixel by pixel, from a TextStyle and a list of lines to the finished picture
 * and its place on a frame. RenderText gives two pictures: the image holds the inks on black, and
 * the mask is black where text lies and white elsewhere. PrepareTextLayer takes the same inputs to
 * a layer that can be turned or made grey, and CompositeText lays that layer into an
 * ImagingEngine's bitmap. Expected values come from font metrics or from plain white glyphs of the
 * same face. The last test holds WrapLines to the widths of that font.
 */
#include "support/test_fonts.h"
#include "text/font_colors.h"
#include "text/memo_lines.h"
#include "text/render_text.h"
#include "text/text_decoration.h"
#include "text/text_layer.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <vector>

namespace frameloom {
namespace {

enum ColourItem : int { kBlack = 0, kWhite = 1, kRed = 5 };

// In the tests' own face, so the glyphs are the same on every machine.
TextStyle Style(int colour, int decoration = 0, int angle = 0)
{
    // Fields not set here keep TextStyle's own defaults, among them italic and defaultInk, which
    // some tests set afterwards.
    TextStyle style;
    style.face = test::TestFontFamily();
    style.pointSize = 16;
    style.colour = colour;
    style.decoration = decoration;
    style.angle = angle;
    return style;
}

bool IsBlack(QRgb c)
{
    // The top byte of a QRgb is alpha, so the mask keeps red, green and blue: opaque black,
    // 0xff000000, becomes 0.
    return (c & 0xffffff) == 0;
}
bool IsWhite(QRgb c)
{
    return (c & 0xffffff) == 0xffffff;
}

int CountPixels(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

TEST(RenderText, NoLinesGiveFourByTwoAndLeaveTheFrameAlone)
{
    const TextPictures pictures = RenderText({}, Style(kWhite));
    // With no lines the fixed part of the size is left: 4 columns, and 0 line heights plus 2 rows.
    ASSERT_EQ(pictures.image.size(), QSize(4, 2));
    ASSERT_EQ(pictures.mask.size(), QSize(4, 2));
    EXPECT_EQ(CountPixels(pictures.image, qRgb(0, 0, 0)), 8);
    EXPECT_EQ(CountPixels(pictures.mask, qRgb(255, 255, 255)), 8);

    QImage frame(256, 64, QImage::Format_RGB888);
    frame.fill(qRgb(40, 90, 160));
    ImagingEngine target;
    target.SetBitmap(frame);
    CompositeText(target, PrepareTextLayer({}, Style(kWhite), false), 10, 10);
    EXPECT_EQ(target.Bitmap(), frame);
}

TEST(RenderText, SizeFollowsTheWidestLineAndTheLineCount)
{
    TextStyle style = Style(kWhite);
    const QFontMetrics metrics(TextFont(style));
    const QStringList lines = {"Ab", "Hello"};
    // The room after the text is half the advance of "o", the last letter of the wider line: an
    // advance of 9 would add 9 >> 1 = 4.
    const int wide = metrics.horizontalAdvance("Hello") + (metrics.horizontalAdvance("o") >> 1);
    EXPECT_EQ(RenderText(lines, style).image.size(), QSize(wide + 4, metrics.height() * 2 + 2));
    style.italic = true;
    // The metrics are taken again because italic advances can differ; the lean itself adds half
    // the line height to the width.
    const QFontMetrics italic(TextFont(style));
    EXPECT_EQ(RenderText(lines, style).image.width(),
              italic.horizontalAdvance("Hello") + (italic.horizontalAdvance("o") >> 1) + 4 + italic.height() / 2);
    // More than seven lines are cut to seven.
    const QStringList nine(9, "x");
    EXPECT_EQ(RenderText(nine, Style(kWhite)).image.height(), metrics.height() * 7 + 2);
}

TEST(RenderText, GlyphsAreHardAndTheMaskCoversEveryDecoration)
{
    // Counting up to kTextDecorationCount relies on the decoration values running from 0 without
    // gaps.
    for (int decoration = 0; decoration < kTextDecorationCount; ++decoration) {
        SCOPED_TRACE(decoration);
        const TextPictures p = RenderText({"Wg", "日本語"}, Style(kRed, decoration));
        int glyph = 0;
        for (int y = 0; y < p.image.height(); ++y)
            for (int x = 0; x < p.image.width(); ++x) {
                const QRgb c = p.image.pixel(x, y);
                // Black ink cannot be told from the black ground here, so black pixels are left
                // out of both checks.
                if (IsBlack(c))
                    continue;
                ++glyph;
                ASSERT_TRUE(IsBlack(p.mask.pixel(x, y))) << x << "," << y;
                // No smoothing: only the inks of the decoration appear.
                ASSERT_TRUE(c == FontColor(kRed) || IsWhite(c)) << x << "," << y;
            }
        // Without a least count, an all-black picture would skip every pixel and pass.
        EXPECT_GT(glyph, 40);
    }
}

TEST(RenderText, JapaneseLinesAreDrawn)
{
    const QFontMetrics metrics(TextFont(Style(kWhite)));
    const TextPictures p = RenderText({"日本語のテキスト"}, Style(kWhite));
    // The line has 8 characters, so this asks for more than 12 pixels of width for each on
    // average.
    EXPECT_GT(p.image.width(), 8 * 12);
    // A missing glyph would draw a few box outlines only.
    EXPECT_GT(CountPixels(p.image, qRgb(255, 255, 255)), 300);
}

TEST(RenderText, OutlineShiftsTheTextAndRingsItInBlack)
{
    const QStringList lines = {"Frame"};
    const TextPictures plain = RenderText(lines, Style(kWhite, int(TextDecoration::Plain)));
    const TextPictures ring = RenderText(lines, Style(kWhite, int(TextDecoration::Outline)));
    const QRgb white = qRgb(255, 255, 255);
    // Equal counts show that moving the text one pixel right and down pushes no glyph pixel off
    // the picture; the loop then looks for each at its new place.
    ASSERT_EQ(CountPixels(ring.image, white), CountPixels(plain.image, white));
    for (int y = 0; y + 1 < plain.image.height(); ++y)
        for (int x = 0; x + 1 < plain.image.width(); ++x)
            if (IsWhite(plain.image.pixel(x, y))) {
                ASSERT_TRUE(IsWhite(ring.image.pixel(x + 1, y + 1))) << x << "," << y;
            }

    // Over a grey frame every neighbour of a white pixel is white or black.
    QImage frame(ring.image.size(), QImage::Format_RGB888);
    // Grey is neither of the accepted colours, so a neighbour the mask left uncovered would still
    // show 128 and fail.
    frame.fill(qRgb(128, 128, 128));
    ImagingEngine target;
    target.SetBitmap(frame);
    CompositeText(target, PrepareTextLayer(lines, Style(kWhite, int(TextDecoration::Outline)), false), 0, 0);
    int ringPixels = 0;
    // The scan stays one pixel inside the borders so that x + dx and y + dy remain in the frame.
    for (int y = 1; y + 1 < frame.height(); ++y)
        for (int x = 1; x + 1 < frame.width(); ++x) {
            if (!IsWhite(target.Pixel(x, y)))
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb n = target.Pixel(x + dx, y + dy);
                    ASSERT_TRUE(IsWhite(n) || IsBlack(n)) << x + dx << "," << y + dy;
                    ringPixels += IsBlack(n);
                }
        }
    EXPECT_GT(ringPixels, 0);
}

// What each decoration draws, as the text tab's decorations are laid down:
// the mask's black copies, and the image's copies in drawing order, each at
// (dx, dy) in its ink. The expected pictures are built from the plain glyphs
// shifted by these offsets, so a wrong offset, ink or order shows exactly.
struct Copy {
    int dx, dy;
    char ink;  // 'C' text colour, 'D' default ink, 'W' white, 'B' black
};
struct DecorationCase {
    TextDecoration decoration;
    std::vector<QPoint> mask;
    std::vector<Copy> image;
};

// Order matters in the image lists: later copies cover earlier ones, so 'C' stands last in each.
// The mask list of a row has the same offsets as its image list, in which order plays no part.
// Raised and Sunken differ just in having white and black exchanged.
const DecorationCase kDecorations[] = {
    {TextDecoration::Plain, {{0, 0}}, {{0, 0, 'C'}}},
    {TextDecoration::Outline,
     {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}},
     {{0, 0, 'D'},
      {0, 1, 'D'},
      {0, 2, 'D'},
      {1, 0, 'D'},
      {1, 2, 'D'},
      {2, 0, 'D'},
      {2, 1, 'D'},
      {2, 2, 'D'},
      {1, 1, 'C'}}},
    {TextDecoration::Shadow, {{0, 0}, {1, 1}}, {{1, 1, 'D'}, {0, 0, 'C'}}},
    {TextDecoration::Raised,
     {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}},
     {{0, 0, 'W'}, {0, 1, 'W'}, {1, 0, 'W'}, {1, 2, 'B'}, {2, 1, 'B'}, {2, 2, 'B'}, {1, 1, 'C'}}},
    {TextDecoration::Sunken,
     {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}},
     {{0, 0, 'B'}, {0, 1, 'B'}, {1, 0, 'B'}, {1, 2, 'W'}, {2, 1, 'W'}, {2, 2, 'W'}, {1, 1, 'C'}}},
};

TEST(RenderText, EachDecorationDrawsItsCopiesAtTheirOffsetsInTheirInks)
{
    const QStringList lines = {"Tiq", "Ab"};
    // The plain glyphs in white give the covered pixels of a copy at (0, 0).
    const TextPictures plain = RenderText(lines, Style(kWhite));
    const int w = plain.image.width(), h = plain.image.height();
    // The bounds test is needed because shifted lookups leave the picture: x = 0 with dx = 2 asks
    // for column -2, which counts as uncovered.
    auto glyph = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && IsWhite(plain.image.pixel(x, y)); };

    const QRgb defaultInk = qRgb(0, 0, 200);  // told apart from black
    for (const DecorationCase& c : kDecorations) {
        SCOPED_TRACE(int(c.decoration));
        TextStyle style = Style(kRed, int(c.decoration));
        style.defaultInk = defaultInk;
        const TextPictures p = RenderText(lines, style);
        // The loops below use the plain picture's w and h to read p, so the sizes must agree
        // first.
        ASSERT_EQ(p.image.size(), plain.image.size());
        int covered = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool masked = false;
                // A copy at (dx, dy) covers (x, y) when the plain glyph covers (x - dx, y - dy).
                // For Shadow, a plain pixel at (5, 5) makes the mask black at (5, 5) and (6, 6).
                for (const QPoint& o : c.mask)
                    masked = masked || glyph(x - o.x(), y - o.y());
                QRgb ink = qRgb(0, 0, 0);
                // There is no early exit, so the last covering copy decides the ink. In the Shadow
                // example (6, 6) takes the default ink, unless the plain glyph covers (6, 6) too
                // and red replaces it.
                for (const Copy& copy : c.image)
                    if (glyph(x - copy.dx, y - copy.dy))
                        ink = copy.ink == 'C'   ? FontColor(kRed)
                              : copy.ink == 'D' ? defaultInk
                              : copy.ink == 'W' ? qRgb(255, 255, 255)
                                                : qRgb(0, 0, 0);
                covered += masked;
                ASSERT_EQ(p.mask.pixel(x, y) & 0xffffff, masked ? 0u : 0xffffffu) << "mask " << x << "," << y;
                ASSERT_EQ(p.image.pixel(x, y) & 0xffffff, ink & 0xffffff) << "image " << x << "," << y;
            }
        EXPECT_GT(covered, 40);
    }
}

TEST(TextLayer, GreyAppliedEffectMakesColouredTextGrey)
{
    // The last argument asks for grey. The black ground has equal channels anyway, so the lit
    // count is needed to show that glyphs were tested as well.
    const TextLayer layer = PrepareTextLayer({"Red"}, Style(kRed), true);
    int lit = 0;
    for (int y = 0; y < layer.Height(); ++y)
        for (int x = 0; x < layer.Width(); ++x) {
            const QRgb c = layer.image.Pixel(x, y);
            ASSERT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << x << "," << y;
            lit += !IsBlack(c);
        }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(layer.image.BitmapBits(), 24);
}

TEST(TextLayer, RotationSwapsSidesAndLeavesCornersTransparent)
{
    const TextPictures flat = RenderText({"Turn"}, Style(kWhite));
    const TextLayer quarter = PrepareTextLayer({"Turn"}, Style(kWhite, 0, 90), false);
    // A quarter turn exchanges width and height; one pixel of difference is allowed.
    EXPECT_NEAR(quarter.Width(), flat.image.height(), 1);
    EXPECT_NEAR(quarter.Height(), flat.image.width(), 1);

    const TextLayer slanted = PrepareTextLayer({"Turn"}, Style(kWhite, 0, 45), false);
    EXPECT_GT(slanted.Width(), flat.image.width() / 2);
    // Slanted text does not reach the corners of its upright box. Black in the image together with
    // white in the mask is what leaves the frame untouched there.
    for (const QPoint corner : {QPoint(0, 0), QPoint(slanted.Width() - 1, 0), QPoint(0, slanted.Height() - 1),
                                QPoint(slanted.Width() - 1, slanted.Height() - 1)}) {
        EXPECT_TRUE(IsBlack(slanted.image.Pixel(corner.x(), corner.y()))) << corner.x() << "," << corner.y();
        EXPECT_TRUE(IsWhite(slanted.mask.Pixel(corner.x(), corner.y()))) << corner.x() << "," << corner.y();
    }
}

TEST(MemoLines, WrappedLinesCountAsDisplayed)
{
    const QFont font = TextFont(Style(kBlack));
    const QString text = "Wide words wrap here\nsecond";
    const QStringList lines = WrapLines(text, font, 52);
    // The text has one line break of its own, so a third line can come only from the width of 52.
    ASSERT_GT(lines.size(), 2);
    const QFontMetrics metrics(font);
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), 52) << line.toStdString();
    // A wrap at a space leaves that space out of both lines, so spaces are removed on both sides
    // before comparing. What remains shows that no letter was lost, doubled or moved.
    QString rejoined = lines.join(QString());
    EXPECT_EQ(rejoined.remove(' '), QString(text).remove(' ').remove('\n'));

    // "\r\n" counts as one break and a break at the very end opens no further line, while an empty
    // line in the middle is kept.
    EXPECT_EQ(WrapLines("one\r\ntwo\n", font, 208), QStringList({"one", "two"}));
    EXPECT_EQ(WrapLines("one\n\nthree", font, 208), QStringList({"one", "", "three"}));
    EXPECT_TRUE(WrapLines("", font, 208).isEmpty());
}

}  // namespace
}  // namespace frameloom
