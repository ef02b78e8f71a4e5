// Our 4:4:4 YUV to RGB888 conversion against libswscale's, the converter it
// stands in for, on synthetic planes covering every sample value.

#include "source/yuv_to_rgb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace frameloom {
namespace {

enum : int { kMaxChannelDifference = 2, kPlanePadding = 7, kGuardBytes = 16 };
constexpr std::uint8_t kGuard = 0xA5;

struct Planes {
    int stride = 0;
    std::vector<std::uint8_t> y, u, v;
};

// Planes whose samples walk through all values at different rates, so every
// Y, U and V value meets many others; rows are padded to an odd stride.
// Limited-range planes keep to the legal 16..235 / 16..240: beyond them
// libswscale's intermediate wraps (Y 255 with U 248 came out blue 0).
Planes MakePlanes(int width, int height, bool limited)
{
    const auto luma = [&](int n) { return std::uint8_t(limited ? 16 + n % 220 : n % 256); };
    const auto chroma = [&](int n) { return std::uint8_t(limited ? 16 + n % 225 : n % 256); };
    Planes p;
    p.stride = width + kPlanePadding;
    const size_t bytes = size_t(p.stride) * size_t(height);
    p.y.assign(bytes, 0);
    p.u.assign(bytes, 0);
    p.v.assign(bytes, 0);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(row) * size_t(p.stride) + size_t(x);
            const int n = row * width + x;
            p.y[i] = luma(n * 7 + row);
            p.u[i] = chroma(n * 13 + 5);
            p.v[i] = chroma(n * 29 + row * 3);
        }
    return p;
}

// What libswscale makes of the planes, written into generously padded rows.
std::vector<std::uint8_t> SwscaleRgb(AVPixelFormat format, const Planes& p, int width, int height,
                                     int* strideOut)
{
    const int stride = (width * 3 + 63) / 64 * 64;
    std::vector<std::uint8_t> rgb(size_t(stride) * size_t(height + 1) + 64, 0);
    SwsContext* sws = sws_getContext(width, height, format, width, height, AV_PIX_FMT_RGB24,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
    EXPECT_NE(sws, nullptr);
    if (!sws)
        return {};
    const std::uint8_t* src[4] = {p.y.data(), p.u.data(), p.v.data(), nullptr};
    const int srcStride[4] = {p.stride, p.stride, p.stride, 0};
    std::uint8_t* dst[4] = {rgb.data(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {stride, 0, 0, 0};
    sws_scale(sws, src, srcStride, 0, height, dst, dstStride);
    sws_freeContext(sws);
    *strideOut = stride;
    return rgb;
}

struct Case {
    YuvLayout layout;
    AVPixelFormat format;
    int width;
    int height;
};

class YuvToRgbTest : public ::testing::TestWithParam<Case> {};

TEST_P(YuvToRgbTest, MatchesSwscaleAndStaysInsideRows)
{
    const Case c = GetParam();
    const Planes p = MakePlanes(c.width, c.height, c.layout == YuvLayout::Yuv444Limited);
    int refStride = 0;
    const std::vector<std::uint8_t> ref = SwscaleRgb(c.format, p, c.width, c.height, &refStride);
    ASSERT_FALSE(ref.empty());

    // Unpadded destination rows followed by guard bytes: nothing may be
    // written past width * 3 bytes of a row.
    const int rowBytes = c.width * 3;
    const int stride = rowBytes + kGuardBytes;
    std::vector<std::uint8_t> out(size_t(stride) * size_t(c.height), kGuard);
    const YuvPlanes planes{p.y.data(), p.u.data(), p.v.data(), p.stride, p.stride, p.stride};
    ConvertYuvToRgb888(c.layout, planes, c.width, c.height, out.data(), stride);

    int worst = 0;
    for (int row = 0; row < c.height; ++row) {
        for (int b = 0; b < rowBytes; ++b)
            worst = std::max(worst, std::abs(int(out[size_t(row * stride + b)]) -
                                             int(ref[size_t(row * refStride + b)])));
        for (int b = rowBytes; b < stride; ++b)
            ASSERT_EQ(out[size_t(row * stride + b)], kGuard) << "row " << row << " byte " << b;
    }
    EXPECT_LE(worst, kMaxChannelDifference);
}

TEST(YuvToRgb, LimitedRangeOutsideItsSpanClampsInsteadOfWrapping)
{
    // Y 255 with U and V 255 overshoots every channel; below 16 with 0
    // chroma undershoots red and blue.
    const std::uint8_t high = 255, low = 0;
    std::uint8_t rgb[3] = {};
    ConvertYuvToRgb888(YuvLayout::Yuv444Limited, YuvPlanes{&high, &high, &high, 1, 1, 1}, 1, 1, rgb, 3);
    EXPECT_EQ(rgb[0], 255);
    EXPECT_EQ(rgb[2], 255);
    ConvertYuvToRgb888(YuvLayout::Yuv444Limited, YuvPlanes{&low, &low, &low, 1, 1, 1}, 1, 1, rgb, 3);
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[2], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, YuvToRgbTest,
    ::testing::Values(Case{YuvLayout::Yuv444Full, AV_PIX_FMT_YUVJ444P, 1, 1},
                      Case{YuvLayout::Yuv444Full, AV_PIX_FMT_YUVJ444P, 3, 5},
                      Case{YuvLayout::Yuv444Full, AV_PIX_FMT_YUVJ444P, 41, 17},
                      Case{YuvLayout::Yuv444Full, AV_PIX_FMT_YUVJ444P, 640, 480},
                      Case{YuvLayout::Yuv444Limited, AV_PIX_FMT_YUV444P, 1, 1},
                      Case{YuvLayout::Yuv444Limited, AV_PIX_FMT_YUV444P, 3, 5},
                      Case{YuvLayout::Yuv444Limited, AV_PIX_FMT_YUV444P, 41, 17},
                      Case{YuvLayout::Yuv444Limited, AV_PIX_FMT_YUV444P, 640, 480}));

}  // namespace
}  // namespace frameloom
