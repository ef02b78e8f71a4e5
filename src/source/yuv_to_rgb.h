#pragma once

// Conversion of decoded planar 8-bit YUV pictures to 24-bit RGB, through
// libyuv: at the -O2 build packagers use it converted a 640 × 480 4:4:4 frame
// in 0.09 ms against libswscale's 1.9 ms and our own vector loop's 2.3 ms, and
// a 1920 × 1080 4:2:0 frame in 0.8 ms (libswscale 0.9 ms). Other pixel
// formats go through libswscale (movie_decoder.cpp), and so do limited-range
// BT.709 and BT.2020 pictures: libyuv's vector code holds the coefficients
// in signed bytes, and their blue weight (2.112, 2.142) does not fit, so a
// saturated blue came out up to 14 levels too dark.

#include <cstdint>

namespace frameloom {

enum class ChromaSampling {
    Half,       // 4:2:0, chroma planes of (w + 1) / 2 × (h + 1) / 2
    HalfWidth,  // 4:2:2, chroma planes of (w + 1) / 2 × h
    Full,       // 4:4:4
};

enum class YuvMatrix { Bt601, Bt709, Bt2020 };

struct YuvLayout {
    ChromaSampling sampling = ChromaSampling::Half;
    YuvMatrix matrix = YuvMatrix::Bt601;
    bool fullRange = false;  // Y and chroma 0..255 (JPEG); else Y 16..235, chroma 16..240
};

// One planar picture: each row stride bytes after the one before.
struct YuvPlanes {
    const std::uint8_t* y = nullptr;
    const std::uint8_t* u = nullptr;
    const std::uint8_t* v = nullptr;
    int yStride = 0;
    int uStride = 0;
    int vStride = 0;
};

// Writes width × height RGB888 pixels (R, G, B bytes) into rgb, each row
// rgbStride bytes after the one before. It writes exactly width * 3 bytes of
// each row and nothing past them, so a destination with unpadded rows (a
// QImage's) is safe. False, writing nothing, for sizes <= 0, strides that
// do not fit an int and the layouts ConvertsExactly declines.
// Whether ConvertYuvToRgb888 converts layout within a level or two of the
// matrix's formula.
bool ConvertsExactly(const YuvLayout& layout);

bool ConvertYuvToRgb888(const YuvLayout& layout, const YuvPlanes& planes, int width, int height, std::uint8_t* rgb,
                        std::int64_t rgbStride);

// Copies the width × height RGB888 picture src into dst turned clockwise by
// quarterTurns (1, 2 or 3; 0 copies): dst holds height × width pixels for odd
// turns. Rows are srcStride and dstStride bytes apart.
void RotateRgb888(const std::uint8_t* src, std::int64_t srcStride, int width, int height, int quarterTurns,
                  std::uint8_t* dst, std::int64_t dstStride);

}  // namespace frameloom
