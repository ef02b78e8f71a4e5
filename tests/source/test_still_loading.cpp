/*
 * Checks how still pictures get from a file into an ImagingEngine, and how they fail. Tests write
 * their own input into a temporary folder, some of it cut short or given a forged size, and mostly
 * pass it to LoadPicture, which returns the number of pictures loaded, 0 on failure. Where the
 * reason for a failure matters, the decoders are called directly for their DecodeStatus.
 * CountFrames and FileSize are checked on files of their own.
 */
#include "source/bmp_decoder.h"
#include "source/jpeg_decoder.h"
#include "source/picture_loader.h"
#include "source/png_decoder.h"
#include "support/files.h"
#include "support/source_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zlib.h>

namespace frameloom {
namespace {

using fixtures::TestPattern;
using fixtures::WriteStill;

// GoogleTest builds a new fixture for each test, so each has its own folder, removed with dir_,
// and file names can repeat between tests.
class StillLoading : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

struct StillCase {
    const char* name;
    const char* format;
    int tolerance;  // lossy JPEG
};

// Uses WithParamInterface because StillLoading already derives from Test; TestWithParam would
// bring in a second Test base.
class StillFormats : public StillLoading, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StillFormats, GivesOne24BitPictureAndNoList)
{
    const StillCase c = GetParam();
    const QString file = Path(c.name);
    ASSERT_TRUE(WriteStill(file, TestPattern(100, 50), c.format));
    ImagingEngine target;
    // A list is put in first, so that the HasBitmapList check below proves the load removed it.
    target.InsertBitmapListItem(-1, QImage(4, 4, QImage::Format_RGB888));

    ASSERT_EQ(LoadPicture(target, file, 7, 1), 1);
    EXPECT_FALSE(target.HasBitmapList());
    EXPECT_EQ(target.BitmapWidth(), 100);
    EXPECT_EQ(target.BitmapHeight(), 50);
    EXPECT_EQ(target.BitmapBits(), 24);
    // One point per quarter, in the order of expected; a picture flipped top to bottom, or with
    // red and blue swapped, would show blue at the top left.
    const QRgb corners[] = {target.Pixel(10, 10), target.Pixel(90, 10), target.Pixel(10, 40), target.Pixel(90, 40)};
    const QRgb expected[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(qRed(corners[i]), qRed(expected[i]), c.tolerance) << i;
        EXPECT_NEAR(qGreen(corners[i]), qGreen(expected[i]), c.tolerance) << i;
        EXPECT_NEAR(qBlue(corners[i]), qBlue(expected[i]), c.tolerance) << i;
    }
}

// A.JPG shows that the extension matches in capitals too.
INSTANTIATE_TEST_SUITE_P(Kinds, StillFormats,
                         ::testing::Values(StillCase{"a.jpg", "JPG", 12}, StillCase{"a.png", "PNG", 0},
                                           StillCase{"a.bmp", "BMP", 0}, StillCase{"A.JPG", "JPG", 12}));

TEST_F(StillLoading, PngVariantsBecomePlainRgb)
{
    QImage grey16(8, 8, QImage::Format_Grayscale16);
    grey16.fill(QColor(200, 200, 200));
    QImage indexed(8, 8, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50)});
    // Index 1 is the second palette entry, so a decoder that passed on raw indices would give 1,
    // not 200, 100, 50.
    indexed.fill(1);
    QImage alpha(8, 8, QImage::Format_ARGB32);
    alpha.fill(qRgba(40, 80, 120, 255));
    const struct {
        QImage picture;
        QRgb expected;
    } cases[] = {{grey16, qRgb(200, 200, 200)}, {indexed, qRgb(200, 100, 50)}, {alpha, qRgb(40, 80, 120)}};
    for (const auto& c : cases) {
        const QString file = Path("v.png");
        ASSERT_TRUE(WriteStill(file, c.picture, "PNG"));
        ImagingEngine target;
        ASSERT_EQ(LoadPicture(target, file, 0, 1), 1);
        EXPECT_EQ(target.BitmapBits(), 24);
        EXPECT_EQ(target.Pixel(3, 3) & 0xffffff, c.expected & 0xffffff);
    }
}

TEST_F(StillLoading, WrongContentOrExtensionFailsAndLeavesTargetAlone)
{
    const QString jpegAsPng = Path("photo.png");
    ASSERT_TRUE(WriteStill(jpegAsPng, TestPattern(10, 10), "JPG"));
    // The content is a real JPEG here; the .jpeg extension alone gets it refused.
    const QString jpeg = Path("photo.jpeg");
    ASSERT_TRUE(WriteStill(jpeg, TestPattern(10, 10), "JPG"));
    const QString pngAsJpg = Path("p.jpg");
    ASSERT_TRUE(WriteStill(pngAsJpg, TestPattern(10, 10), "PNG"));
    const QString pngAsBmp = Path("p.bmp");
    ASSERT_TRUE(WriteStill(pngAsBmp, TestPattern(10, 10), "PNG"));

    for (const QString& file : {jpegAsPng, jpeg, pngAsJpg, pngAsBmp, Path("missing.png")}) {
        ImagingEngine target;
        // The files hold pictures 10 wide, so a width of 3 afterwards proves the old bitmap
        // stayed.
        target.SetBitmap(QImage(3, 3, QImage::Format_RGB888));
        EXPECT_EQ(LoadPicture(target, file, 0, 1), 0) << file.toStdString();
        EXPECT_EQ(target.BitmapWidth(), 3);
    }
    ImagingEngine target;
    EXPECT_EQ(LoadPicture(target, Path("p.jpg"), 0, 0), 0) << "count must be at least 1";
}

// A PNG with a valid signature and IHDR of the given size, no pixel data.
QByteArray PngHeader(quint32 width, quint32 height)
{
    // The type comes first because the checksum below covers type and data but not the length
    // field.
    QByteArray ihdr("IHDR");
    for (quint32 v : {width, height})
        for (int s = 24; s >= 0; s -= 8)
            ihdr.append(char((v >> s) & 0xff));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size()));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The length counts the data only: 4 + 4 + 5 = 13 bytes, without the 4 of the type.
    png.append("\0\0\0\x0d", 4);
    png.append(ihdr);
    for (int s = 24; s >= 0; s -= 8)
        png.append(char((crc >> s) & 0xff));
    return png;
}

// Patches the size of the first baseline frame header of a JPEG.
QByteArray WithJpegSize(QByteArray jpeg, int width, int height)
{
    // After the 2 marker bytes come 2 of length and 1 of precision, so height starts at offset 5
    // and width at 7, high byte first: 20000 is 0x4e, 0x20.
    const qsizetype sof = jpeg.indexOf("\xff\xc0");
    if (sof < 0)
        return {};
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xff);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xff);
    return jpeg;
}

TEST_F(StillLoading, HugeHeadersAreRefusedBeforeAllocating)
{
    QImage tiny(8, 8, QImage::Format_RGB888);
    tiny.fill(Qt::red);
    ASSERT_TRUE(WriteStill(Path("t.jpg"), tiny, "JPG"));
    ASSERT_TRUE(WriteStill(Path("t.bmp"), tiny, "BMP"));
    QByteArray bmp = ReadBytes(Path("t.bmp"));
    // 20000 × 20000 in the info header.
    for (int at : {18, 22}) {
        // BMP stores the low byte first: 20000 is 0x4e20, written 20 4e 00 00.
        bmp[at] = char(0x20);
        bmp[at + 1] = char(0x4e);
        bmp[at + 2] = 0;
        bmp[at + 3] = 0;
    }

    // 20000 × 10 is only 200000 pixels, so the width alone must be refused; area.png is narrower
    // but has 268451840 pixels.
    ASSERT_TRUE(WriteBytes(Path("wide.png"), PngHeader(20000, 10)));
    ASSERT_TRUE(WriteBytes(Path("area.png"), PngHeader(16384, 16385)));
    ASSERT_TRUE(WriteBytes(Path("wide.jpg"), WithJpegSize(ReadBytes(Path("t.jpg")), 20000, 8)));
    ASSERT_TRUE(WriteBytes(Path("huge.bmp"), bmp));

    QImage out;
    // LoadPicture would only return 0 here; the status shows that the size was refused, not the
    // missing pixel data.
    EXPECT_EQ(DecodePng(Path("wide.png"), &out), DecodeStatus::TooLarge);
    EXPECT_EQ(DecodePng(Path("area.png"), &out), DecodeStatus::TooLarge);
    EXPECT_EQ(DecodeJpeg(Path("wide.jpg"), &out), DecodeStatus::TooLarge);
    EXPECT_EQ(DecodeBmp(Path("huge.bmp"), &out), DecodeStatus::TooLarge);
    EXPECT_TRUE(out.isNull());
    ImagingEngine target;
    EXPECT_EQ(LoadPicture(target, Path("wide.png"), 0, 1), 0);
}

TEST_F(StillLoading, TruncatedFilesAreDamaged)
{
    const QImage picture = TestPattern(64, 64);
    const struct {
        const char* name;
        const char* format;
    } kinds[] = {{"cut.jpg", "JPG"}, {"cut.png", "PNG"}, {"cut.bmp", "BMP"}};
    for (const auto& k : kinds) {
        const QString file = Path(k.name);
        ASSERT_TRUE(WriteStill(file, picture, k.format));
        ASSERT_TRUE(fixtures::TruncateFile(file, QFile(file).size() / 2));
        ImagingEngine target;
        EXPECT_EQ(LoadPicture(target, file, 0, 1), 0) << k.name;
        // A partly decoded picture must not reach the target either.
        EXPECT_FALSE(target.HasBitmap()) << k.name;
    }
}

TEST_F(StillLoading, CountFramesOfStills)
{
    ASSERT_TRUE(WriteBytes(Path("junk.JPG"), "not a picture"));
    ASSERT_TRUE(WriteBytes(Path("junk.bmp"), "not a picture"));
    ASSERT_TRUE(WriteStill(Path("real.png"), TestPattern(4, 4), "PNG"));
    EXPECT_EQ(CountFrames(Path("junk.JPG")), 1) << "counted by extension, unopened";
    EXPECT_EQ(CountFrames(Path("junk.bmp")), 1);
    EXPECT_EQ(CountFrames(QStringLiteral("  ") + Path("real.png") + QStringLiteral(" ")), 1);
    EXPECT_EQ(CountFrames(Path("missing.jpg")), 0);
}

TEST_F(StillLoading, FileSizeIs64Bit)
{
    const QString big = Path("big.avi");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sparse: takes no room on disk.
        ASSERT_TRUE(f.resize(3LL * 1024 * 1024 * 1024 + 5));
    }
    // 3221225477 exceeds the signed 32-bit maximum of 2147483647 and would come out negative
    // there; the odd 5 bytes catch rounding.
    EXPECT_EQ(FileSize(big), 3LL * 1024 * 1024 * 1024 + 5);
    EXPECT_EQ(FileSize(Path("missing")), 0);
    QFile(big).remove();
}

}  // namespace
}  // namespace frameloom
