// The YUV to RGB888 conversion of movie frames against the colour matrices'
// own formulas, for each chroma sampling, matrix and range, on planes that
// walk through many sample values; and the rows are never overrun.

#include "source/yuv_to_rgb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace frameloom {
namespace {

// libyuv works in 6-bit coefficients; a wrong matrix, range or plane order
// is off by tens of levels on saturated colours.
enum : int { kMaxChannelDifference = 3, kPlanePadding = 7, kGuardBytes = 16 };
constexpr std::uint8_t kGuard = 0xA5;

struct Case {
    YuvLayout layout;
    int width;
    int height;
};

struct Planes {
    int yStride = 0, cStride = 0, cWidth = 0, cHeight = 0;
    std::vector<std::uint8_t> y, u, v;
};

int ChromaWidth(ChromaSampling s, int w)
{
    return s == ChromaSampling::Full ? w : (w + 1) / 2;
}
int ChromaHeight(ChromaSampling s, int h)
{
    return s == ChromaSampling::Half ? (h + 1) / 2 : h;
}

void Weights(YuvMatrix m, double* kr, double* kb)
{
    *kr = m == YuvMatrix::Bt709 ? 0.2126 : m == YuvMatrix::Bt2020 ? 0.2627 : 0.299;
    *kb = m == YuvMatrix::Bt709 ? 0.0722 : m == YuvMatrix::Bt2020 ? 0.0593 : 0.114;
}

// Samples of colours a picture can hold: each chroma sample and the luma of
// its pixels come from one RGB colour of a sweep through the RGB cube, so
// every matrix meets saturated and dark colours alike (colours outside RGB,
// which no camera makes, converters clamp at different points).
Planes MakePlanes(const Case& c)
{
    double kr = 0, kb = 0;
    Weights(c.layout.matrix, &kr, &kb);
    const bool limited = !c.layout.fullRange;
    Planes p;
    p.cWidth = ChromaWidth(c.layout.sampling, c.width);
    p.cHeight = ChromaHeight(c.layout.sampling, c.height);
    p.yStride = c.width + kPlanePadding;
    p.cStride = p.cWidth + kPlanePadding;
    p.y.assign(size_t(p.yStride) * size_t(c.height), 0);
    p.u.assign(size_t(p.cStride) * size_t(p.cHeight), 0);
    p.v.assign(size_t(p.cStride) * size_t(p.cHeight), 0);
    const auto sample = [](double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
    for (int row = 0; row < c.height; ++row)
        for (int x = 0; x < c.width; ++x) {
            const int crow = c.layout.sampling == ChromaSampling::Half ? row / 2 : row;
            const int cx = c.layout.sampling == ChromaSampling::Full ? x : x / 2;
            const int n = crow * p.cWidth + cx;
            const double r = (n * 37) % 256, g = (n * 91 + 40) % 256, b = (n * 53 + 200) % 256;
            const double y = kr * r + (1 - kr - kb) * g + kb * b;
            const double cb = (b - y) / (2 * (1 - kb)), cr = (r - y) / (2 * (1 - kr));
            p.y[size_t(row * p.yStride + x)] = sample(limited ? 16 + y * 219 / 255 : y);
            p.u[size_t(crow * p.cStride + cx)] = sample(128 + (limited ? cb * 224 / 255 : cb));
            p.v[size_t(crow * p.cStride + cx)] = sample(128 + (limited ? cr * 224 / 255 : cr));
        }
    return p;
}

// The matrix's formula in floating point: R, G, B of one pixel.
void Reference(const YuvLayout& layout, int y, int u, int v, int rgb[3])
{
    double kr = 0, kb = 0;
    Weights(layout.matrix, &kr, &kb);
    const double kg = 1.0 - kr - kb;
    double luma = y, cb = u - 128.0, cr = v - 128.0;
    if (!layout.fullRange) {
        luma = (y - 16.0) * 255.0 / 219.0;
        cb *= 255.0 / 224.0;
        cr *= 255.0 / 224.0;
    }
    const double r = luma + 2.0 * (1.0 - kr) * cr;
    const double b = luma + 2.0 * (1.0 - kb) * cb;
    const double g = (luma - kr * r - kb * b) / kg;
    const double channels[3] = {r, g, b};
    for (int i = 0; i < 3; ++i)
        rgb[i] = int(std::clamp(std::lround(channels[i]), 0L, 255L));
}

class YuvToRgbTest : public ::testing::TestWithParam<Case> {};

TEST_P(YuvToRgbTest, FollowsTheMatrixAndStaysInsideRows)
{
    const Case c = GetParam();
    const Planes p = MakePlanes(c);
    if (!ConvertsExactly(c.layout)) {
        // Declined layouts write nothing, so the caller's other converter
        // gets the whole picture.
        std::vector<std::uint8_t> out(size_t(c.width) * 3 * size_t(c.height), kGuard);
        const YuvPlanes planes{p.y.data(), p.u.data(), p.v.data(), p.yStride, p.cStride, p.cStride};
        EXPECT_FALSE(ConvertYuvToRgb888(c.layout, planes, c.width, c.height, out.data(), c.width * 3));
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == kGuard; }));
        return;
    }
    // Unpadded destination rows followed by guard bytes: nothing may be
    // written past width * 3 bytes of a row.
    const int rowBytes = c.width * 3;
    const int stride = rowBytes + kGuardBytes;
    std::vector<std::uint8_t> out(size_t(stride) * size_t(c.height), kGuard);
    const YuvPlanes planes{p.y.data(), p.u.data(), p.v.data(), p.yStride, p.cStride, p.cStride};
    ASSERT_TRUE(ConvertYuvToRgb888(c.layout, planes, c.width, c.height, out.data(), stride));

    int worst = 0;
    for (int row = 0; row < c.height; ++row) {
        const int crow = c.layout.sampling == ChromaSampling::Half ? row / 2 : row;
        for (int x = 0; x < c.width; ++x) {
            const int cx = c.layout.sampling == ChromaSampling::Full ? x : x / 2;
            int expected[3];
            Reference(c.layout, p.y[size_t(row * p.yStride + x)], p.u[size_t(crow * p.cStride + cx)],
                      p.v[size_t(crow * p.cStride + cx)], expected);
            for (int i = 0; i < 3; ++i)
                worst = std::max(worst, std::abs(int(out[size_t(row * stride + 3 * x + i)]) - expected[i]));
        }
        for (int b = rowBytes; b < stride; ++b)
            ASSERT_EQ(out[size_t(row * stride + b)], kGuard) << "row " << row << " byte " << b;
    }
    EXPECT_LE(worst, kMaxChannelDifference);
}

TEST(YuvToRgb, PrimariesComeOutInRgbOrder)
{
    // BT.601 limited-range red, green and blue: a swapped plane or byte
    // order turns red into blue.
    struct Primary {
        std::uint8_t y, u, v;
        int r, g, b;
    };
    const Primary primaries[] = {{81, 90, 240, 255, 0, 0}, {145, 54, 34, 0, 255, 0}, {41, 240, 110, 0, 0, 255}};
    for (const Primary& c : primaries) {
        std::uint8_t rgb[3] = {};
        const YuvLayout layout{ChromaSampling::Full, YuvMatrix::Bt601, false};
        ASSERT_TRUE(ConvertYuvToRgb888(layout, YuvPlanes{&c.y, &c.u, &c.v, 1, 1, 1}, 1, 1, rgb, 3));
        EXPECT_NEAR(rgb[0], c.r, kMaxChannelDifference);
        EXPECT_NEAR(rgb[1], c.g, kMaxChannelDifference);
        EXPECT_NEAR(rgb[2], c.b, kMaxChannelDifference);
    }
}

TEST(YuvToRgb, QuarterTurnsMovePixelsClockwise)
{
    // A 3 × 2 picture whose pixels are numbered 0..5 in reading order.
    std::uint8_t src[2][9];
    for (int i = 0; i < 6; ++i)
        for (int k = 0; k < 3; ++k)
            src[i / 3][3 * (i % 3) + k] = std::uint8_t(i);
    struct Turn {
        int quarters, width;
        std::vector<int> order;  // pixel numbers of the result in reading order
    };
    const Turn turns[] = {{1, 2, {3, 0, 4, 1, 5, 2}}, {2, 3, {5, 4, 3, 2, 1, 0}}, {3, 2, {2, 5, 1, 4, 0, 3}}};
    for (const Turn& t : turns) {
        std::uint8_t dst[9 * 2] = {};
        RotateRgb888(&src[0][0], 9, 3, 2, t.quarters, dst, t.width * 3);
        for (size_t i = 0; i < t.order.size(); ++i)
            EXPECT_EQ(dst[3 * i], t.order[i]) << t.quarters << " turns, pixel " << i;
    }
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (ChromaSampling s : {ChromaSampling::Half, ChromaSampling::HalfWidth, ChromaSampling::Full})
        for (YuvMatrix m : {YuvMatrix::Bt601, YuvMatrix::Bt709, YuvMatrix::Bt2020})
            for (bool full : {false, true})
                for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 5}, std::pair{41, 17}, std::pair{320, 240}})
                    cases.push_back(Case{YuvLayout{s, m, full}, w, h});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Layouts, YuvToRgbTest, ::testing::ValuesIn(Cases()));

}  // namespace
}  // namespace frameloom
