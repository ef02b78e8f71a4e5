// Dot fonts at their own size and its multiples: every dot of the font's
// bitmap on whole frame pixels. The reference is the font's file drawn by
// FreeType itself, unsmoothed, glyph by glyph.

#include "support/packaged_fonts.h"
#include "text/dot_fonts.h"
#include "text/render_text.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace frameloom {
namespace {

using test::PackagedFont;
using test::PackagedFontFamily;

enum ColourItem : int { kWhite = 1 };

// The glyph dots of one line of text: true where the font's unsmoothed
// bitmaps at pixels set a dot, on a picture laid out as RenderText lays out
// one line (the advances, plus half the last one, plus 4; the font's height
// plus 2), with the baseline at the font's ascent.
struct Dots {
    int width = 0;
    int height = 0;
    std::vector<bool> on;
    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && on[std::size_t(y * width + x)];
    }
};

Dots FreeTypeDots(const char* file, int pixels, const QString& text)
{
    Dots dots;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file, 0, &face) != 0
        || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0) {
        ADD_FAILURE() << "FreeType cannot open " << file;
        return dots;
    }
    const int ascent = int(face->size->metrics.ascender >> 6);
    const int descent = int(-face->size->metrics.descender >> 6);
    const QList<uint> codes = text.toUcs4();
    std::vector<int> advances;
    for (uint code : codes) {
        FT_Load_Char(face, code, FT_LOAD_DEFAULT);
        advances.push_back(int(face->glyph->advance.x >> 6));
    }
    int line = 0;
    for (int a : advances)
        line += a;
    dots.width = line + (advances.empty() ? 0 : advances.back() >> 1) + 4;
    dots.height = ascent + descent + 2;
    dots.on.assign(std::size_t(dots.width * dots.height), false);
    int pen = 0;
    for (std::size_t i = 0; i < std::size_t(codes.size()); ++i) {
        FT_Load_Char(face, codes[qsizetype(i)], FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const unsigned char byte = g->bitmap.buffer[int(row) * g->bitmap.pitch + int(col / 8)];
                const int x = pen + g->bitmap_left + int(col);
                const int y = ascent - g->bitmap_top + int(row);
                if (((byte >> (7 - col % 8)) & 1) && x >= 0 && y >= 0 && x < dots.width && y < dots.height)
                    dots.on[std::size_t(y * dots.width + x)] = true;
            }
        pen += advances[i];
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return dots;
}

// Dots as the pictures of a plain white text: white dots on black, and
// black dots on white in the mask; with outline, the mask covers every dot
// moved by 0..2 on each axis and the white dots sit one to the right and
// down, on a black ring. Each dot `scale` × `scale` pixels.
void ExpectPictures(const TextPictures& got, const Dots& dots, bool outline, int scale)
{
    ASSERT_EQ(got.image.size(), QSize(dots.width * scale, dots.height * scale));
    ASSERT_EQ(got.mask.size(), got.image.size());
    int mismatches = 0;
    for (int y = 0; y < got.image.height(); ++y)
        for (int x = 0; x < got.image.width(); ++x) {
            const int dx = x / scale;
            const int dy = y / scale;
            bool covered = dots.At(dx, dy);
            bool lit = covered;
            if (outline) {
                covered = false;
                for (int oy = 0; oy <= 2; ++oy)
                    for (int ox = 0; ox <= 2; ++ox)
                        covered = covered || dots.At(dx - ox, dy - oy);
                lit = dots.At(dx - 1, dy - 1);
            }
            const QRgb image = got.image.pixel(x, y) & 0xffffff;
            const QRgb mask = got.mask.pixel(x, y) & 0xffffff;
            const bool right = image == (lit ? 0xffffffu : 0u) && mask == (covered ? 0u : 0xffffffu);
            if (!right && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": image " << std::hex << image << " mask " << mask
                              << ", the font's dot " << (lit ? "on" : "off");
        }
    EXPECT_EQ(mismatches, 0);
}

struct DotCase {
    PackagedFont font;
    int native;
    const char* text;
};

const DotCase kCases[] = {
    {test::kMisakiGothic, 8, "Ab美咲ドット"},
    {test::kMisakiMincho, 8, "Dot明朝"},
    {test::kUnifont, 16, "Dot ユニ"},
};

TEST(DotFonts, AtTheirOwnSizeEveryDotIsOneFramePixelAsInTheFontsBitmap)
{
    for (const DotCase& c : kCases) {
        SCOPED_TRACE(c.font.file);
        TextStyle style;
        style.face = PackagedFontFamily(c.font);
        ASSERT_FALSE(style.face.isEmpty());
        EXPECT_EQ(DotFontPixels(style.face), c.native) << style.face.toStdString();
        style.pixelSize = c.native;
        style.colour = kWhite;
        const QString text = QString::fromUtf8(c.text);
        const Dots dots = FreeTypeDots(c.font.file, c.native, text);
        ExpectPictures(RenderText({text}, style), dots, false, 1);
        style.decoration = 1;  // outline: a ring one dot wide
        ExpectPictures(RenderText({text}, style), dots, true, 1);
    }
}

TEST(DotFonts, AtWholeMultiplesEveryDotAndTheDecorationAreSquaresOfTheMultiple)
{
    for (const DotCase& c : kCases) {
        SCOPED_TRACE(c.font.file);
        TextStyle style;
        style.face = PackagedFontFamily(c.font);
        ASSERT_FALSE(style.face.isEmpty());
        style.colour = kWhite;
        const QString text = QString::fromUtf8(c.text);
        const Dots dots = FreeTypeDots(c.font.file, c.native, text);
        for (int multiple = 2; multiple * c.native <= kPixelSizeMax; multiple *= 2) {
            SCOPED_TRACE(multiple);
            style.pixelSize = multiple * c.native;
            style.decoration = 0;
            ExpectPictures(RenderText({text}, style), dots, false, multiple);
            style.decoration = 1;
            ExpectPictures(RenderText({text}, style), dots, true, multiple);
        }
    }
}

TEST(DotFonts, SizesOfferedAreTheNativeOneAndItsMultiplesUpToTheTallestFrame)
{
    EXPECT_EQ(DotFontSizes(8), (std::vector<int>{8, 16, 24, 32, 40, 48, 56, 64}));
    EXPECT_EQ(DotFontSizes(16), (std::vector<int>{16, 32, 48, 64}));
    EXPECT_EQ(DotFontSizes(48), std::vector<int>{48});
    EXPECT_TRUE(DotFontSizes(0).empty());
    EXPECT_EQ(DotFontPixels(QStringLiteral("misakigothic")), 8);
    EXPECT_EQ(DotFontPixels(QStringLiteral("DejaVu Sans")), 0);
    EXPECT_EQ(DotMultiple(24, 8), 3);
    EXPECT_EQ(DotMultiple(12, 8), 0);
    EXPECT_EQ(DotMultiple(8, 0), 0);

    // The size field: pixels in the dot font's steps, points for the others.
    const FontSizeRule misaki = SizeRuleOf(QStringLiteral("MisakiMincho"));
    EXPECT_EQ(misaki, (FontSizeRule{true, 8, 64, 8}));
    const FontSizeRule unifont = SizeRuleOf(QStringLiteral("Unifont"));
    EXPECT_EQ(unifont, (FontSizeRule{true, 16, 64, 16}));
    EXPECT_EQ(SizeRuleOf(QStringLiteral("DejaVu Sans")), (FontSizeRule{false, 10, 36, 1}));
    struct Case {
        const FontSizeRule& rule;
        int size;
        bool accepted;
    };
    const FontSizeRule points = SizeRuleOf(QString());
    for (const Case& c :
         {Case{misaki, 8, true}, Case{misaki, 24, true}, Case{misaki, 64, true}, Case{misaki, 12, false},
          Case{misaki, 72, false}, Case{misaki, 0, false}, Case{unifont, 48, true}, Case{unifont, 40, false},
          Case{points, 10, true}, Case{points, 17, true}, Case{points, 9, false}, Case{points, 37, false}})
        EXPECT_EQ(c.rule.Accepts(c.size), c.accepted) << c.size;
}

}  // namespace
}  // namespace frameloom
