#include "source/yuv_to_rgb.h"

#include <cstddef>

namespace frameloom {

namespace {

// 16-bit fixed point, the width the vector units multiply fastest: products
// keep their high halves (a * k >> 16) and the channel sums carry
// kResultBits fraction bits. Chroma enters as (c - 128) << 8 with
// coefficients scaled by 2^13, luma as (y - black) << 7 with its scale by 2^14,
// so every term lands in the same fraction bits and every sum fits in 16 bits.
enum : int { kResultBits = 5, kChromaShift = 8, kLumaShift = 7 };
enum : int { kChromaZero = 128, kLimitedBlack = 16, kRowChunk = 256 };

constexpr std::int16_t Coef(double value, int bits)
{
    return std::int16_t(value * (1 << bits) + (value < 0 ? -0.5 : 0.5));
}

struct Coefficients {
    std::int16_t yOffset, yScale;  // yScale: 2^14 units
    std::int16_t rv, gu, gv, bu;   // 2^13 units
};

// Full range: Y and chroma span 0..255. Limited range: Y 16..235 and chroma
// 16..240 are stretched to 0..255.
constexpr double kLimitedY = 255.0 / 219.0;
constexpr double kLimitedC = 255.0 / 224.0;
constexpr Coefficients kFull{0, Coef(1.0, 14), Coef(1.402, 13), Coef(-0.344136, 13),
                             Coef(-0.714136, 13), Coef(1.772, 13)};
constexpr Coefficients kLimited{kLimitedBlack, Coef(kLimitedY, 14), Coef(1.402 * kLimitedC, 13),
                                Coef(-0.344136 * kLimitedC, 13), Coef(-0.714136 * kLimitedC, 13),
                                Coef(1.772 * kLimitedC, 13)};

inline std::int16_t MulHigh(std::int16_t a, std::int16_t k)
{
    return std::int16_t((int(a) * int(k)) >> 16);
}

inline std::uint8_t Clamp(std::int16_t sum)
{
    const std::int16_t v = std::int16_t((sum + (1 << (kResultBits - 1))) >> kResultBits);
    return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
// Built for the wider vector sets too and picked at load time for the
// processor: on plain x86-64 code the loops ran about four times slower.
#define FRAMELOOM_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#define FRAMELOOM_INLINE __attribute__((always_inline)) inline
#else
#define FRAMELOOM_VECTOR_CLONES
#define FRAMELOOM_INLINE inline
#endif

// One run of at most kRowChunk pixels: the channels are worked out into
// separate arrays (vector friendly), then interleaved into R, G, B bytes.
FRAMELOOM_INLINE void ConvertRun(const Coefficients& c, const std::uint8_t* __restrict y,
                       const std::uint8_t* __restrict u, const std::uint8_t* __restrict v, int n,
                       std::uint8_t* __restrict out)
{
    std::uint8_t r[kRowChunk], g[kRowChunk], b[kRowChunk];
    for (int x = 0; x < n; ++x) {
        const std::int16_t luma = MulHigh(std::int16_t((y[x] - c.yOffset) << kLumaShift), c.yScale);
        const std::int16_t cu = std::int16_t((u[x] - kChromaZero) << kChromaShift);
        const std::int16_t cv = std::int16_t((v[x] - kChromaZero) << kChromaShift);
        r[x] = Clamp(std::int16_t(luma + MulHigh(cv, c.rv)));
        g[x] = Clamp(std::int16_t(luma + MulHigh(cu, c.gu) + MulHigh(cv, c.gv)));
        b[x] = Clamp(std::int16_t(luma + MulHigh(cu, c.bu)));
    }
    for (int x = 0; x < n; ++x) {
        out[3 * x] = r[x];
        out[3 * x + 1] = g[x];
        out[3 * x + 2] = b[x];
    }
}

FRAMELOOM_VECTOR_CLONES
void Convert444(const Coefficients& c, const YuvPlanes& p, int width, int height,
                std::uint8_t* rgb, std::int64_t rgbStride)
{
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* y = p.y + std::int64_t(p.yStride) * row;
        const std::uint8_t* u = p.u + std::int64_t(p.uStride) * row;
        const std::uint8_t* v = p.v + std::int64_t(p.vStride) * row;
        std::uint8_t* out = rgb + rgbStride * row;
        for (int x = 0; x < width; x += kRowChunk) {
            const int n = width - x < kRowChunk ? width - x : int(kRowChunk);
            ConvertRun(c, y + x, u + x, v + x, n, out + std::ptrdiff_t(3) * x);
        }
    }
}

}  // namespace

void ConvertYuvToRgb888(YuvLayout layout, const YuvPlanes& planes, int width, int height,
                        std::uint8_t* rgb, std::int64_t rgbStride)
{
    if (width <= 0 || height <= 0)
        return;
    switch (layout) {
    case YuvLayout::Yuv444Full:
        Convert444(kFull, planes, width, height, rgb, rgbStride);
        break;
    case YuvLayout::Yuv444Limited:
        Convert444(kLimited, planes, width, height, rgb, rgbStride);
        break;
    }
}

}  // namespace frameloom
