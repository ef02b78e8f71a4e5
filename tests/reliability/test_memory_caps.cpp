// Size caps: every decoder refuses a picture beyond 16384 pixels on a side
// (256 Mi pixels in all) from its header, before allocating it; the import's
// test load says so with its own message code; and the source list keeps the
// decoded block of a clip within its memory budget.

#include "reliability_support.h"

#include "source/bmp_decoder.h"
#include "source/import_rules.h"
#include "source/jpeg_decoder.h"
#include "source/movie_frames.h"
#include "source/picture_loader.h"
#include "source/png_decoder.h"
#include "source/source_list.h"
#include "support/source_fixtures.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using reliability::ReadBytes;
using reliability::WriteBytes;

std::uint32_t PngCrc(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray Be32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The bytes of a still of width × height whose header alone is patched, so a
// decoder that trusts it would allocate the whole claimed picture.
QByteArray HugeStill(const char* format, std::uint32_t width, std::uint32_t height)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small"));
    if (!fixtures::WriteStill(path, fixtures::TestPattern(16, 8), format))
        return {};
    QByteArray bytes = ReadBytes(path);
    const QByteArray kind(format);
    if (kind == "PNG") {
        // IHDR follows the signature: length, type, width, height, ...
        QByteArray ihdr = bytes.mid(12, 17);
        ihdr.replace(4, 4, Be32(width));
        ihdr.replace(8, 4, Be32(height));
        bytes.replace(12, 17, ihdr);
        bytes.replace(29, 4, Be32(PngCrc(ihdr)));
    } else if (kind == "JPG") {
        // Start-of-frame: FF C0 length(2) precision(1) height(2) width(2).
        const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
        if (sof < 0)
            return {};
        bytes[sof + 5] = char(height >> 8);
        bytes[sof + 6] = char(height);
        bytes[sof + 7] = char(width >> 8);
        bytes[sof + 8] = char(width);
    } else {
        // BITMAPINFOHEADER width and height at 18 and 22, little-endian.
        qToLittleEndian(std::int32_t(width), bytes.data() + 18);
        qToLittleEndian(std::int32_t(height), bytes.data() + 22);
    }
    return bytes;
}

struct CapCase {
    const char* format;
    const char* suffix;
    std::uint32_t width;
    std::uint32_t height;
    // Qt's own readers (the engine's fallback) take headers beyond 2^16 on a
    // side as malformed rather than too large.
    bool engineSeesSize = true;
};

class StillCaps : public ::testing::TestWithParam<CapCase> {};

TEST_P(StillCaps, HeaderBeyondTheLimitIsRefusedAsTooLarge)
{
    const CapCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge") + QString::fromLatin1(c.suffix));
    const QByteArray bytes = HugeStill(c.format, c.width, c.height);
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_TRUE(WriteBytes(path, bytes));

    QImage out;
    const QByteArray kind(c.format);
    const DecodeStatus status = kind == "PNG"   ? DecodePng(path, &out)
                                : kind == "JPG" ? DecodeJpeg(path, &out)
                                                : DecodeBmp(path, &out);
    EXPECT_EQ(status, DecodeStatus::TooLarge);
    EXPECT_TRUE(out.isNull());

    ImagingEngine engine;
    const int loaded = engine.Load(path, 24, 1, 1);
    EXPECT_NE(loaded, kEngineOk) << "the engine's own loader refuses it too";
    EXPECT_FALSE(engine.HasBitmap());
    if (c.engineSeesSize) {
        EXPECT_EQ(loaded, kEngineTooLarge);
    }
    // The import's test load names the reason, `Errors`/6, for every one of
    // them: the decoder's verdict stands, the engine is not asked again.
    ImagingEngine work;
    QString reason;
    EXPECT_EQ(TestLoadSource(work, path, SystemImportClock(), &reason), kImportTooLarge);
    EXPECT_TRUE(reason.contains(QStringLiteral("%1 x %2 pixels").arg(c.width).arg(c.height))) << reason.toStdString();
    EXPECT_FALSE(work.HasBitmap());
}

INSTANTIATE_TEST_SUITE_P(EveryStill, StillCaps,
                         ::testing::Values(CapCase{"PNG", ".png", 16385, 8}, CapCase{"PNG", ".png", 16, 16385},
                                           CapCase{"PNG", ".png", 0x7FFFFFFF, 0x7FFFFFFF, false},
                                           CapCase{"JPG", ".jpg", 16385, 8}, CapCase{"JPG", ".jpg", 16, 16385},
                                           CapCase{"JPG", ".jpg", 65500, 65500}, CapCase{"BMP", ".bmp", 16385, 8},
                                           CapCase{"BMP", ".bmp", 16, 16385},
                                           CapCase{"BMP", ".bmp", 0x7FFFFFFF, 0x7FFFFFFF, false}),
                         [](const auto& info) {
                             return std::string(info.param.format) + "_" + std::to_string(info.param.width) + "x"
                                    + std::to_string(info.param.height);
                         });

TEST(PictureCaps, LimitsAreSixteenKOnASideAndTwoHundredFiftySixMiPixels)
{
    EXPECT_TRUE(IsAcceptablePictureSize(kMaxPictureSide, kMaxPictureSide));
    EXPECT_EQ(qint64(kMaxPictureSide) * kMaxPictureSide, kMaxPicturePixels);
    EXPECT_FALSE(IsAcceptablePictureSize(kMaxPictureSide + 1, 1));
    EXPECT_FALSE(IsAcceptablePictureSize(1, kMaxPictureSide + 1));
    EXPECT_FALSE(IsAcceptablePictureSize(0, 1));
    EXPECT_FALSE(IsAcceptablePictureSize(-1, -1));
}

TEST(PictureCaps, PngAtTheSideLimitStillDecodes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    QImage wide(kMaxPictureSide, 1, QImage::Format_RGB888);
    wide.fill(Qt::blue);
    ASSERT_TRUE(wide.save(path, "PNG"));
    QImage out;
    EXPECT_EQ(DecodePng(path, &out), DecodeStatus::Ok);
    EXPECT_EQ(out.width(), kMaxPictureSide);
}

// A clip whose stream header claims frames beyond the limit is refused when
// opened, before any frame buffer exists.
TEST(MovieCaps, ClipWithHugeFramesIsRefusedAsTooLarge)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.avi"));
    ASSERT_TRUE(fixtures::WriteHandAvi(path, {fixtures::HandStream{}}));
    QByteArray bytes = ReadBytes(path);
    // The stream format (strf) of a video stream is a BITMAPINFOHEADER:
    // size(4) width(4) height(4) after the chunk's id and length.
    const qsizetype strf = bytes.indexOf("strf");
    ASSERT_GT(strf, 0);
    qToLittleEndian(std::int32_t(20000), bytes.data() + strf + 12);
    qToLittleEndian(std::int32_t(20000), bytes.data() + strf + 16);
    ASSERT_TRUE(WriteBytes(path, bytes));

    EXPECT_EQ(MovieOpenStatus(path), DecodeStatus::TooLarge);
    ImagingEngine work;
    EXPECT_EQ(TestLoadSource(work, path, SystemImportClock()), kImportTooLarge);
}

// A stream header may claim any length; a file holds at most one frame per
// chunk header of 8 bytes, so the count never promises more, and two such
// clips in the source list still add up without overflow.
TEST(MovieCaps, ClaimedLengthIsBoundedByTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.avi"));
    ASSERT_TRUE(fixtures::WriteHandAvi(path, {fixtures::HandStream{}}));
    QByteArray bytes = ReadBytes(path);
    const qsizetype strh = bytes.indexOf("strh");
    const qsizetype avih = bytes.indexOf("avih");
    ASSERT_GT(strh, 0);
    ASSERT_GT(avih, 0);
    // strh data: type, handler, flags, priority, language, initial frames,
    // scale, rate, start, length; avih data: ..., total frames at 16.
    qToLittleEndian(std::uint32_t(0x7FFFFFFF), bytes.data() + strh + 8 + 32);
    qToLittleEndian(std::uint32_t(0x7FFFFFFF), bytes.data() + avih + 8 + 16);
    ASSERT_TRUE(WriteBytes(path, bytes));

    // Counted, not refused: the claim is cut down to what the file can hold.
    const int frames = CountFrames(path);
    EXPECT_GT(frames, fixtures::HandStream{}.frames - 1);
    EXPECT_LE(frames, bytes.size() / 8);
    SourceList list;
    list.InsertAfter(path, 100);
    list.InsertAfter(path, 100);
    // The sum, worked out in 64 bits, is what the list says: no overflow.
    EXPECT_EQ(qint64(list.TotalFrames()), 2 * qint64(frames));
    ASSERT_NE(list.SelectFrame(0), nullptr);
    EXPECT_TRUE(list.SelectFrame(0)->HasBitmap());
}

TEST(SourceCacheBudget, OrdinaryFramesKeepTheHundredFrameBlock)
{
    const SourceList list;
    EXPECT_EQ(SourceList::kCacheBudgetBytes, 768LL * 1024 * 1024);
    EXPECT_EQ(list.BlockFramesFor(0), 100);
    EXPECT_EQ(list.BlockFramesFor(640 * 480 * 3), 100);
    EXPECT_EQ(list.BlockFramesFor(1920 * 1080 * 3), 100);
    // 4K frames: 24.9 MB each, 32 of them fit.
    EXPECT_EQ(list.BlockFramesFor(3840LL * 2160 * 3), 32);
    // The largest accepted frame (768 MiB) still gets a block of one.
    EXPECT_EQ(list.BlockFramesFor(qint64(kMaxPictureSide) * kMaxPictureSide * 3), 1);
}

// With a budget of seven frames of the clip, blocks are seven frames, aligned
// to multiples of seven, and every frame is still reached.
TEST(SourceCacheBudget, LargeFramesShrinkTheBlockAndKeepItAligned)
{
    const QString clip = fixtures::SharedClip(fixtures::ClipCodec::Mjpeg);
    ASSERT_FALSE(clip.isEmpty());
    const qint64 frameBytes = qint64(fixtures::kSharedClipWidth) * fixtures::kSharedClipHeight * 3;
    SourceList list(frameBytes * 7 + frameBytes / 2);
    list.InsertAfter(clip, 100);
    ASSERT_EQ(list.TotalFrames(), fixtures::kSharedClipFrames);
    SourceItem* item = list.Current();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->BlockFrames, 7);
    EXPECT_EQ(item->Cache.BitmapListCount(), 7);

    for (int g : {0, 6, 7, 13, 50, 99, 100, 298, 299, 3}) {
        ImagingEngine* cache = list.SelectFrame(g);
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(fixtures::ReadClipFrameIndex(cache->Bitmap()), g);
        EXPECT_EQ(item->CacheBase, (g / 7) * 7) << g;
        EXPECT_LE(cache->BitmapListCount(), 7) << g;
    }
    const int decodes = list.BlockDecodes();
    list.SelectFrame(1);
    list.SelectFrame(5);
    EXPECT_EQ(list.BlockDecodes(), decodes) << "stepping inside the block decodes nothing";
}

}  // namespace
}  // namespace frameloom
