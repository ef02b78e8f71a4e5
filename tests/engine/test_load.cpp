// Load, GetFileInfo and the progress notification, with good and bad files
// the tests write themselves.

#include "engine/imaging_engine.h"
#include "engine_test_pictures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

using namespace frameloom;
using namespace frameloom::testing;

namespace {

// Runs Load and GetFileInfo on files that the tests put in a temporary folder, and checks the
// pictures, page lists, delays, progress and error codes that come back. The fixture turns bytes
// or a QImage into a file path; the free functions below build GIF and PNG bytes by hand, so a
// test decides the pages, delays and claimed dimensions itself. GoogleTest makes a new fixture for
// each test, so no test sees another's files, and the folder goes away with the fixture.
class LoadTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // QImage::save picks the format from the suffix of the name, so the name must end in the
    // wanted type.
    QString Save(const QString& name, const QImage& picture)
    {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    QByteArray Read(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir dir_;
};

// A GIF of 2 × 2 frames whose pixels all have the given palette index, each
// with its delay in hundredths of a second. Codes are sent uncompressed: a
// clear code before every pixel keeps the code width at 3 bits.
QByteArray AnimatedGif(const std::vector<std::pair<int, int>>& frames)
{
    QByteArray g("GIF89a");
    auto u16 = [&](int v) {
        g.append(char(v & 0xFF));
        g.append(char(v >> 8));
    };
    u16(2);
    u16(2);
    g.append(char(0x91));  // global table of 4 entries
    g.append('\0');
    g.append('\0');
    // Black, red, green and blue, so frame indices 1, 2 and 3 show as pure red, green and blue.
    const uchar table[] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    g.append(reinterpret_cast<const char*>(table), sizeof table);
    for (auto [index, delay] : frames) {
        // The explicit lengths are needed because these strings contain zero bytes, where a plain
        // append would stop.
        g.append("\x21\xF9\x04\x00", 4);
        u16(delay);
        g.append("\x00\x00", 2);
        g.append(char(0x2C));
        u16(0);
        u16(0);
        u16(2);
        u16(2);
        g.append('\0');
        g.append(char(2));  // minimum code size
        std::vector<int> codes;
        for (int i = 0; i < 4; ++i) {
            codes.push_back(4);  // clear
            codes.push_back(index);
        }
        codes.push_back(5);  // end of information
        QByteArray data;
        uint32_t acc = 0;
        int bits = 0;
        // Packs the codes lowest bit first. For index 1 the first three codes 4, 1, 4 give 0x10C
        // in 9 bits: byte 0x0C goes out and one bit stays for the next code. Nine codes make 27
        // bits, so three full bytes leave the loop and the last 3 bits are flushed after it.
        for (int c : codes) {
            acc |= uint32_t(c) << bits;
            bits += 3;
            while (bits >= 8) {
                data.append(char(acc & 0xFF));
                acc >>= 8;
                bits -= 8;
            }
        }
        if (bits > 0)
            data.append(char(acc & 0xFF));
        // The block length is a single byte, so the data must stay below 256 bytes; four pixels
        // need only 4. The zero byte after the data ends the frame's blocks.
        g.append(char(data.size()));
        g.append(data);
        g.append('\0');
    }
    g.append(char(0x3B));
    return g;
}

uint32_t Crc32(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        // Without the cast a byte such as 0x89 could be sign-extended and disturb the upper 24
        // bits.
        crc ^= uchar(ch);
        // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A PNG signature and header chunk claiming width × height, nothing else.
QByteArray PngHeaderOnly(uint32_t width, uint32_t height)
{
    // The type and the data share one array because the checksum covers both but not the length.
    // With a correct checksum, a reader has no cause to refuse the header before it looks at the
    // dimensions.
    QByteArray chunk("IHDR");
    char dims[13] = {};
    qToBigEndian<quint32>(width, dims);
    qToBigEndian<quint32>(height, dims + 4);
    dims[8] = 8;  // bit depth
    dims[9] = 2;  // truecolour
    chunk.append(dims, 13);
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    char length[4];
    qToBigEndian<quint32>(13, length);
    png.append(length, 4);
    png.append(chunk);
    char crc[4];
    qToBigEndian<quint32>(Crc32(chunk), crc);
    png.append(crc, 4);
    return png;
}

}  // namespace

TEST_F(LoadTest, StillBecomesAOneItemList)
{
    const QImage photo = PhotoLike(20, 10);
    const QString path = Save("still.png", photo);
    ImagingEngine e;
    std::vector<int> progress;
    e.SetProgressHandler([&](int p) { progress.push_back(p); });
    ASSERT_EQ(e.Load(path, 24, 0, 1), kEngineOk);
    EXPECT_TRUE(e.HasBitmapList());
    EXPECT_EQ(e.BitmapListCount(), 1);
    EXPECT_EQ(e.BitmapBits(), 24);
    EXPECT_EQ(e.SrcWidth(), 20);
    EXPECT_EQ(e.SrcHeight(), 10);
    EXPECT_EQ(e.Pixel(7, 3), OpaqueRgbOf(photo, 7, 3));
    // This has to stop the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(LoadTest, EightBitFilesKeepTheirDepthUnlessTwentyFourIsAsked)
{
    QImage indexed = PhotoLike(8, 8).convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    const QString path = Save("indexed.bmp", indexed);
    ImagingEngine e;
    ASSERT_EQ(e.Load(path, 0, 1, 1), kEngineOk);
    EXPECT_EQ(e.BitmapBits(), 8);
    ASSERT_EQ(e.Load(path, 24, 1, 1), kEngineOk);
    EXPECT_EQ(e.BitmapBits(), 24);
    const QString photo = Save("photo.png", PhotoLike(30, 30));
    ASSERT_EQ(e.Load(photo, 8, 1, 1), kEngineOk);
    EXPECT_EQ(e.BitmapBits(), 8);

    // An 8-bit load is the 24-bit load reduced as ColorRes reduces it.
    ImagingEngine reducedAfter;
    ASSERT_EQ(reducedAfter.Load(photo, 24, 1, 1), kEngineOk);
    // Kept before ColorRes replaces the picture, to compare with the 24-bit source that the direct
    // 8-bit load remembers.
    const QImage whole = reducedAfter.Bitmap();
    ASSERT_EQ(reducedAfter.ColorRes(8, kPaletteOptimized, DitherCode::None, 256), kEngineOk);
    EXPECT_EQ(e.Bitmap(), reducedAfter.Bitmap());
    EXPECT_EQ(e.LastReducedSource(), whole);
}

TEST_F(LoadTest, MultiPageFileGivesItemsWithDelays)
{
    const QString path = Write("anim.gif", AnimatedGif({{1, 10}, {2, 25}, {3, 5}}));
    ImagingEngine info;
    ASSERT_EQ(info.GetFileInfo(path), kEngineOk);
    EXPECT_EQ(info.InfoTotalPages(), 3);

    ImagingEngine e;
    ASSERT_EQ(e.Load(path, 24, 1, -1), kEngineOk);
    ASSERT_EQ(e.BitmapListCount(), 3);
    EXPECT_EQ(e.BitmapListIndex(), 0);
    // List items count from 0 while Load's page argument counts from 1, so item 1 here is the page
    // that Load(path, 24, 2, 1) fetches below.
    EXPECT_EQ(e.BitmapListItem(0).pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(e.BitmapListItem(1).pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(e.BitmapListItem(2).pixel(1, 0), qRgb(0, 0, 255));
    // The file holds hundredths of a second and BitmapDelay gives milliseconds: 10 becomes 100.
    EXPECT_EQ(e.BitmapDelay(0), 100);
    EXPECT_EQ(e.BitmapDelay(1), 250);

    ImagingEngine part;
    ASSERT_EQ(part.Load(path, 24, 2, 1), kEngineOk);
    ASSERT_EQ(part.BitmapListCount(), 1);
    EXPECT_EQ(part.Pixel(0, 0), qRgb(0, 255, 0));
    ASSERT_EQ(part.Load(path, 24, 2, 100), kEngineOk);  // more than there are
    EXPECT_EQ(part.BitmapListCount(), 2);
    EXPECT_NE(part.Load(path, 24, 4, 1), kEngineOk);  // past the last page
    EXPECT_EQ(part.BitmapListCount(), 2);             // unchanged on failure
}

TEST_F(LoadTest, BadFilesReturnErrorsAndLeaveTheObject)
{
    const QByteArray png = Read(Save("good.png", PhotoLike(64, 64)));
    QByteArray flipped = png;
    // Starting at byte 60 spares the signature and header chunk, which take the first 33 bytes,
    // and stopping 20 bytes early spares the closing chunk. The file therefore looks like a PNG
    // until its contents are decoded.
    for (int i = 60; i < flipped.size() - 20; i += 7)
        flipped[i] = char(~flipped[i]);
    QByteArray bmpHuge("BM");
    bmpHuge.append(QByteArray(12, '\0'));
    {
        QByteArray info(40, '\0');
        qToLittleEndian<quint32>(40, info.data());
        // At 3 bytes a pixel, 200000 × 200000 needs 120 GB, and even the pixel count overflows 32
        // bits. The file itself ends after its 54 bytes of headers.
        qToLittleEndian<qint32>(200000, info.data() + 4);
        qToLittleEndian<qint32>(200000, info.data() + 8);
        qToLittleEndian<quint16>(1, info.data() + 12);
        qToLittleEndian<quint16>(24, info.data() + 14);
        bmpHuge.append(info);
        qToLittleEndian<quint32>(54, bmpHuge.data() + 10);
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty.png", QByteArray()},
        {"text.png", QByteArray("this is not a picture at all\n")},
        {"truncated.png", png.left(png.size() / 3)},
        {"damaged.png", flipped},
        {"header-only.png", PngHeaderOnly(64, 64)},
        {"huge-dimensions.png", PngHeaderOnly(100000, 100000)},
        {"huge-dimensions.bmp", bmpHuge},
        {"zero-width.png", PngHeaderOnly(0, 10)},
        {"garbage.gif", QByteArray("GIF89a\xFF\xFF\xFF\xFF\x80\x00\x00", 13)},
    };
    for (const Case& c : cases) {
        const QString path = Write(c.name, c.bytes);
        // The engine starts with a 3 × 2 picture and no list, so the checks after the failed load
        // can tell that both stayed as they were.
        ImagingEngine e = EngineWith(Flat(3, 2, qRgb(9, 9, 9)));
        // -1 is no progress value, so a handler that is never called shows up too; a failed load
        // must still finish at 100.
        int last = -1;
        e.SetProgressHandler([&](int p) { last = p; });
        EXPECT_NE(e.Load(path, 24, 0, 1), kEngineOk) << c.name;
        EXPECT_EQ(last, 100) << c.name;
        EXPECT_FALSE(e.HasBitmapList()) << c.name;
        EXPECT_EQ(e.BitmapWidth(), 3) << c.name;
        ImagingEngine info;
        const int result = info.GetFileInfo(path);
        // GetFileInfo may succeed where only the pixel data is bad, so the page count is checked
        // just for the files it refuses.
        if (result != kEngineOk) {
            EXPECT_EQ(info.InfoTotalPages(), 0) << c.name;
        }
    }
}

TEST_F(LoadTest, MissingFilesAndFoldersAreNotFound)
{
    ImagingEngine e;
    EXPECT_EQ(e.Load(dir_.filePath("nothing.png"), 24, 0, 1), kEngineFileNotFound);
    EXPECT_EQ(e.Load(dir_.path(), 24, 0, 1), kEngineFileNotFound);
    EXPECT_EQ(e.Load(QString(), 24, 0, 1), kEngineFileNotFound);
    EXPECT_EQ(e.GetFileInfo(dir_.filePath("nothing.png")), kEngineFileNotFound);
    // The file is good, so only the depth of 12 can cause this error.
    EXPECT_EQ(e.Load(Save("ok.png", PhotoLike(4, 4)), 12, 0, 1), kEngineBadArgument);
}
