// A JPEG that is only resampled down decodes at a DCT scale: the scale for
// given sizes, and a blocky picture whose resampled result is the full
// decode's exactly.

#include "engine/resample.h"
#include "source/import_rules.h"
#include "source/jpeg_decoder.h"
#include "support/jpeg_writer.h"
#include "support/source_fixtures.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

struct ScaleCase {
    QSize picture;
    QSize resampledTo;
    int eighths;
};

TEST(JpegScale, SmallestScaleGivingTwiceTheTargetOnEachSide)
{
    const ScaleCase cases[] = {
        {{4000, 3000}, {256, 64}, 2},  // 1/8 is 500 wide, under 512
        {{4000, 3000}, {64, 64}, 1},   // 500 x 375 covers 128 x 128
        {{4000, 3000}, {1, 1}, 1},     // a test load only checks the file
        {{2047, 512}, {256, 64}, 2},   // 2047 * 2 / 8 rounds up to 512
        {{2040, 512}, {256, 64}, 3},   // 510 is short of 512
        {{2048, 100}, {256, 64}, 8},   // the height allows no scale
        {{512, 128}, {256, 64}, 8},    // twice the target is the picture
        {{4000, 3000}, {}, 8},         // no target: the whole picture
        {{4000, 3000}, {3000, 2000}, 8},
    };
    for (const ScaleCase& c : cases)
        EXPECT_EQ(JpegScaleEighths(c.picture, c.resampledTo), c.eighths)
            << c.picture.width() << "x" << c.picture.height() << " to " << c.resampledTo.width() << "x"
            << c.resampledTo.height();
}

// Quality 100 with every component at full resolution: a flat 8 x 8 block
// then has no AC term, so every DCT scale decodes it to the same colour.
bool WriteFullResolutionJpeg(const QString& path, const QImage& picture)
{
    return fixtures::WriteJpeg(path, picture, {.quality = 100, .fullResolution = true});
}

// 8 x 8 cells of colours that differ from each neighbour's in every channel.
QImage BlockyPicture(int cellsAcross, int cellsDown)
{
    QImage picture(cellsAcross * 8, cellsDown * 8, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int cx = x / 8, cy = y / 8;
            picture.setPixel(x, y,
                             qRgb((cx * 37 + cy * 11) % 256, (cx * 5 + cy * 71) % 256, (cx * 101 + cy * 29) % 256));
        }
    return picture;
}

class JpegScaling : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(JpegScaling, BlockyPictureResamplesExactlyAsFromTheFullDecode)
{
    const QString file = Path("cells.jpg");
    ASSERT_TRUE(WriteFullResolutionJpeg(file, BlockyPicture(32, 8)));
    // Resampled to one pixel a cell, 32 x 8: decoded at 2/8, 64 x 16.
    const QSize target(32, 8);
    QImage full;
    QImage scaled;
    ASSERT_EQ(DecodeJpeg(file, &full), DecodeStatus::Ok);
    ASSERT_EQ(DecodeJpeg(file, &scaled, nullptr, target), DecodeStatus::Ok);
    EXPECT_EQ(full.size(), QSize(256, 64));
    EXPECT_EQ(scaled.size(), QSize(64, 16)) << "decoded at the DCT scale, not whole";
    const QImage fromFull = Resample(full, target.width(), target.height());
    const QImage fromScaled = Resample(scaled, target.width(), target.height());
    ASSERT_EQ(fromScaled.size(), target);
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            ASSERT_EQ(fromScaled.pixel(x, y), fromFull.pixel(x, y)) << x << "," << y;
}

TEST_F(JpegScaling, TheImportsTestLoadDecodesSmallAndStillRefusesACutFile)
{
    const QString file = Path("cells.jpg");
    ASSERT_TRUE(WriteFullResolutionJpeg(file, BlockyPicture(32, 16)));
    ImagingEngine work;
    ASSERT_EQ(TestLoadSource(work, file, SystemImportClock(), nullptr, QSize(64, 16)), kImportOk);
    EXPECT_EQ(work.BitmapWidth(), 128);
    EXPECT_EQ(work.BitmapHeight(), 64);

    const QString cut = Path("cut.jpg");
    ASSERT_TRUE(WriteFullResolutionJpeg(cut, BlockyPicture(32, 16)));
    ASSERT_TRUE(fixtures::TruncateFile(cut, QFile(cut).size() * 3 / 4));
    QImage picture;
    EXPECT_EQ(DecodeJpeg(cut, &picture, nullptr, QSize(1, 1)), DecodeStatus::Damaged);
    ImagingEngine refused;
    QString reason;
    EXPECT_EQ(TestLoadSource(refused, cut, SystemImportClock(), &reason, QSize(1, 1)), kImportUnreadable);
    EXPECT_FALSE(refused.HasBitmap());
    EXPECT_TRUE(reason.contains(QStringLiteral("damaged JPEG data"))) << reason.toStdString();
}

}  // namespace
}  // namespace frameloom
