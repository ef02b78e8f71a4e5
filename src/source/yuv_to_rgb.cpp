/*
 * Turns planar YUV into packed R, G, B rows through libyuv, and separately rotates such rows by
 * quarter turns. The conversion first declines layouts that ConvertsExactly rules out, then pairs
 * the constants from SwappedConstants with swapped chroma planes. Nothing is kept between calls,
 * and the caller owns all the memory.
 */
#include "source/yuv_to_rgb.h"

#include <libyuv/convert_argb.h>

#include <climits>
#include <cstring>

namespace frameloom {

namespace {

// libyuv's "RGB24" is B, G, R in memory. Handing it the V plane as U and the
// matching "YVU" constants gives R, G, B, as its own RAW conversions do.
const libyuv::YuvConstants* SwappedConstants(const YuvLayout& layout)
{
    switch (layout.matrix) {
    case YuvMatrix::Bt709:
        return layout.fullRange ? &libyuv::kYvuF709Constants : &libyuv::kYvuH709Constants;
    case YuvMatrix::Bt2020:
        return layout.fullRange ? &libyuv::kYvuV2020Constants : &libyuv::kYvu2020Constants;
    case YuvMatrix::Bt601:
        break;
    }
    // BT.601 leaves the switch to end here, as would a matrix value outside the enum.
    return layout.fullRange ? &libyuv::kYvuJPEGConstants : &libyuv::kYvuI601Constants;
}

}  // namespace

bool ConvertsExactly(const YuvLayout& layout)
{
    return layout.fullRange || layout.matrix == YuvMatrix::Bt601;
}

bool ConvertYuvToRgb888(const YuvLayout& layout, const YuvPlanes& p, int width, int height, std::uint8_t* rgb,
                        std::int64_t rgbStride)
{
    // Checked before the narrowing to int below. Negative strides pass down to -INT_MAX, so the
    // value can also be negated without overflow.
    if (width <= 0 || height <= 0 || rgbStride > INT_MAX || rgbStride < -INT_MAX || !ConvertsExactly(layout))
        return false;
    const libyuv::YuvConstants* constants = SwappedConstants(layout);
    const int stride = int(rgbStride);
    int result = -1;
    switch (layout.sampling) {
    case ChromaSampling::Half:
        // V goes in the U position here and in the cases below, each plane with its own stride.
        // This must stay matched to the swapped constants: changing only one of the two would give
        // wrong colours.
        result = libyuv::I420ToRGB24Matrix(p.y, p.yStride, p.v, p.vStride, p.u, p.uStride, rgb, stride, constants,
                                           width, height);
        break;
    case ChromaSampling::HalfWidth:
        result = libyuv::I422ToRGB24Matrix(p.y, p.yStride, p.v, p.vStride, p.u, p.uStride, rgb, stride, constants,
                                           width, height);
        break;
    case ChromaSampling::Full:
        result = libyuv::I444ToRGB24Matrix(p.y, p.yStride, p.v, p.vStride, p.u, p.uStride, rgb, stride, constants,
                                           width, height);
        break;
    }
    return result == 0;
}

void RotateRgb888(const std::uint8_t* src, std::int64_t srcStride, int width, int height, int quarterTurns,
                  std::uint8_t* dst, std::int64_t dstStride)
{
    // Keeps the turn count in 0..3, also for other values: 5 becomes 1 and -1 becomes 3.
    quarterTurns &= 3;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = src + srcStride * y;
        for (int x = 0; x < width; ++x) {
            // Where source pixel (x, y) lands in the turned picture.
            int dx = x, dy = y;
            switch (quarterTurns) {
            case 1:
                // In a picture 4 wide and 3 high, the top left pixel (0, 0) goes to (2, 0), the
                // top right corner of the 3 x 4 result.
                dx = height - 1 - y;
                dy = x;
                break;
            case 2:
                dx = width - 1 - x;
                dy = height - 1 - y;
                break;
            case 3:
                dx = y;
                dy = width - 1 - x;
                break;
            default:
                break;
            }
            // Pixels are written straight to their final place, so dst must not overlap src: a
            // turn in place would overwrite pixels not yet read.
            std::memcpy(dst + dstStride * dy + std::int64_t(3) * dx, row + std::int64_t(3) * x, 3);
        }
    }
}

}  // namespace frameloom
