#pragma once

// Conversion of decoded planar 8-bit YUV pictures to 24-bit RGB without
// libswscale, for the formats its generic path makes slow (4:4:4 took about
// fourteen times as long per frame as 4:2:2).

#include <cstdint>

namespace frameloom {

// Planar 8-bit layouts ConvertYuvToRgb888 knows.
enum class YuvLayout {
    Yuv444Full,     // BT.601, Y and chroma 0..255 (MJPEG's yuvj444p)
    Yuv444Limited,  // BT.601, Y 16..235, chroma 16..240 (yuv444p)
};

// One planar picture: three planes of width × height samples, each row
// stride bytes after the one before (strides may be negative or padded).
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
// each row and nothing past them, so a destination with unpadded rows is safe.
// width and height must be positive; the planes must hold the picture.
void ConvertYuvToRgb888(YuvLayout layout, const YuvPlanes& planes, int width, int height,
                        std::uint8_t* rgb, std::int64_t rgbStride);

}  // namespace frameloom
