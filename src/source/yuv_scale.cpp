/*
 * Resamples a planar picture into one caller-owned buffer that holds the Y, U and V planes back to
 * back without row padding. The two chroma helpers give the plane sizes both to the byte count and
 * to the plane offsets, so the three must agree or a plane would run past the buffer.
 */
#include "source/yuv_scale.h"

#include <libyuv/scale.h>

namespace frameloom {

namespace {

// A chroma plane's size for a picture of width × height.
int ChromaWidth(ChromaSampling sampling, int width)
{
    // Rounds up so that an odd last column keeps its chroma sample: a width of 5 needs 3.
    return sampling == ChromaSampling::Full ? width : (width + 1) / 2;
}

int ChromaHeight(ChromaSampling sampling, int height)
{
    return sampling == ChromaSampling::Half ? (height + 1) / 2 : height;
}

}  // namespace

std::int64_t ScaledYuvBytes(ChromaSampling sampling, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    // Widened before multiplying, so large sizes do not overflow int. For 4:2:0 at 1920 x 1080
    // this is 2073600 + 2 * 960 * 540 = 3110400.
    return std::int64_t(width) * height
           + 2 * std::int64_t(ChromaWidth(sampling, width)) * ChromaHeight(sampling, height);
}

bool ScaleYuv(ChromaSampling sampling, const YuvPlanes& src, int srcWidth, int srcHeight, int width, int height,
              std::vector<std::uint8_t>& buffer, YuvPlanes* scaled)
{
    if (srcWidth <= 0 || srcHeight <= 0 || width <= 0 || height <= 0)
        return false;
    const int cw = ChromaWidth(sampling, width);
    const std::int64_t lumaBytes = std::int64_t(width) * height;
    const std::int64_t chromaBytes = std::int64_t(cw) * ChromaHeight(sampling, height);
    // May reallocate, so src must not point into buffer, and planes handed out by an earlier call
    // with the same buffer become invalid. The new size stays even when the scaling then fails.
    buffer.resize(size_t(ScaledYuvBytes(sampling, width, height)));
    std::uint8_t* y = buffer.data();
    std::uint8_t* u = y + lumaBytes;
    std::uint8_t* v = u + chromaBytes;
    // Stays a failure if sampling matches no case.
    int result = -1;
    switch (sampling) {
    case ChromaSampling::Half:
        result = libyuv::I420Scale(src.y, src.yStride, src.u, src.uStride, src.v, src.vStride, srcWidth, srcHeight, y,
                                   width, u, cw, v, cw, width, height, libyuv::kFilterBilinear);
        break;
    case ChromaSampling::HalfWidth:
        result = libyuv::I422Scale(src.y, src.yStride, src.u, src.uStride, src.v, src.vStride, srcWidth, srcHeight, y,
                                   width, u, cw, v, cw, width, height, libyuv::kFilterBilinear);
        break;
    case ChromaSampling::Full:
        result = libyuv::I444Scale(src.y, src.yStride, src.u, src.uStride, src.v, src.vStride, srcWidth, srcHeight, y,
                                   width, u, cw, v, cw, width, height, libyuv::kFilterBilinear);
        break;
    }
    if (result != 0)
        return false;
    *scaled = YuvPlanes{y, u, v, width, cw, cw};
    return true;
}

}  // namespace frameloom
