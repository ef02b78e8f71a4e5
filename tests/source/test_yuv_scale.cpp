// The planes of a frame widened for its pixel aspect: each plane where it
// belongs, at its own size, a flat area still flat.

#include "source/yuv_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace frameloom {
namespace {

// A plane of width × height whose left half is left and right half right.
std::vector<std::uint8_t> SplitPlane(int width, int height, std::uint8_t left, std::uint8_t right)
{
    std::vector<std::uint8_t> plane(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plane[size_t(y) * width + x] = x < width / 2 ? left : right;
    return plane;
}

struct Case {
    ChromaSampling sampling;
    int chromaWidth;   // for 17 pixels
    int chromaHeight;  // for 5 rows
};

TEST(YuvScale, EveryPlaneWidenedInItsPlaceAtItsOwnSize)
{
    // 16 × 5 widened to 33 × 5: an odd width and height, so the chroma
    // planes of the halved samplings are rounded up.
    const Case cases[] = {
        {ChromaSampling::Half, 17, 3}, {ChromaSampling::HalfWidth, 17, 5}, {ChromaSampling::Full, 33, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sampling));
        const int srcChromaWidth = c.sampling == ChromaSampling::Full ? 16 : 8;
        const int srcChromaHeight = c.sampling == ChromaSampling::Half ? 3 : 5;
        const std::vector<std::uint8_t> y = SplitPlane(16, 5, 30, 220);
        const std::vector<std::uint8_t> u = SplitPlane(srcChromaWidth, srcChromaHeight, 90, 100);
        const std::vector<std::uint8_t> v = SplitPlane(srcChromaWidth, srcChromaHeight, 200, 10);
        const YuvPlanes src{y.data(), u.data(), v.data(), 16, srcChromaWidth, srcChromaWidth};
        std::vector<std::uint8_t> buffer;
        YuvPlanes out;
        ASSERT_TRUE(ScaleYuv(c.sampling, src, 16, 5, 33, 5, buffer, &out));
        EXPECT_EQ(std::int64_t(buffer.size()), ScaledYuvBytes(c.sampling, 33, 5));
        EXPECT_EQ(ScaledYuvBytes(c.sampling, 33, 5), 33 * 5 + 2 * c.chromaWidth * c.chromaHeight);
        ASSERT_EQ(out.yStride, 33);
        ASSERT_EQ(out.uStride, c.chromaWidth);
        ASSERT_EQ(out.vStride, c.chromaWidth);
        const auto at = [](const std::uint8_t* plane, int stride, int x, int y) { return plane[y * stride + x]; };
        for (int row = 0; row < 5; ++row) {
            // Away from the middle every plane keeps its half's value.
            EXPECT_EQ(at(out.y, out.yStride, 0, row), 30);
            EXPECT_EQ(at(out.y, out.yStride, 12, row), 30);
            EXPECT_EQ(at(out.y, out.yStride, 20, row), 220);
            EXPECT_EQ(at(out.y, out.yStride, 32, row), 220);
        }
        for (int row = 0; row < c.chromaHeight; ++row) {
            EXPECT_EQ(at(out.u, out.uStride, 0, row), 90);
            EXPECT_EQ(at(out.u, out.uStride, c.chromaWidth - 1, row), 100);
            EXPECT_EQ(at(out.v, out.vStride, 0, row), 200);
            EXPECT_EQ(at(out.v, out.vStride, c.chromaWidth - 1, row), 10);
        }
        // The last chroma sample of the buffer is the V plane's last.
        EXPECT_EQ(out.v + c.chromaWidth * c.chromaHeight, buffer.data() + buffer.size());
    }
}

TEST(YuvScale, RefusesEmptySizes)
{
    const std::uint8_t pixel[4] = {};
    const YuvPlanes src{pixel, pixel, pixel, 2, 1, 1};
    std::vector<std::uint8_t> buffer;
    YuvPlanes out{};
    EXPECT_FALSE(ScaleYuv(ChromaSampling::Half, src, 2, 2, 0, 2, buffer, &out));
    EXPECT_FALSE(ScaleYuv(ChromaSampling::Half, src, 0, 2, 4, 2, buffer, &out));
    EXPECT_EQ(out.y, nullptr) << "untouched";
    EXPECT_EQ(ScaledYuvBytes(ChromaSampling::Full, 0, 3), 0);
}

}  // namespace
}  // namespace frameloom
