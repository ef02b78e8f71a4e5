// Packed device-independent bitmaps.

#include "engine/imaging_engine.h"
#include "engine_test_pictures.h"

#include <gtest/gtest.h>

#include <QtEndian>

using namespace frameloom;
using namespace frameloom::testing;

namespace {

// Checks how ImagingEngine writes and reads packed bitmaps: a 40-byte header, a colour table for
// 8-bit pictures, then rows padded to four bytes. Tests either inspect or reload what GetDIB
// returns, or build input with Header, append table and pixels, and pass it to SetDIB. The two
// field readers do no length check, so the buffer must reach past the offset asked for. Refused
// loads must leave the engine as it was.
uint32_t U32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
uint16_t U16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// Width and height are written signed, so a negative height can mark top-down rows. A colour count
// of zero stands for the full table of the depth. Callers append the table and pixels.
QByteArray Header(int width, int height, int bits, uint32_t compression = 0, uint32_t colours = 0)
{
    QByteArray h(40, '\0');
    qToLittleEndian<quint32>(40, h.data());
    qToLittleEndian<qint32>(width, h.data() + 4);
    qToLittleEndian<qint32>(height, h.data() + 8);
    qToLittleEndian<quint16>(1, h.data() + 12);
    qToLittleEndian<quint16>(quint16(bits), h.data() + 14);
    qToLittleEndian<quint32>(compression, h.data() + 16);
    qToLittleEndian<quint32>(colours, h.data() + 32);
    return h;
}

}  // namespace

TEST(Dib, EightBitLayout)
{
    ImagingEngine e = EngineWith(MakePicture(5, 2, [](int x, int y) { return qRgb(x * 10, y * 100, 3); }));
    EXPECT_EQ(e.ColorRes(8, kPaletteOptimized, 0, 235), kEngineOk);
    const QByteArray dib = e.GetDIB();
    // Five one-byte pixels pad to 8 bytes a row, and the table has all 256 entries of 4 bytes
    // although the picture has ten colours.
    ASSERT_EQ(dib.size(), 40 + 1024 + 2 * 8);
    EXPECT_EQ(U32(dib, 0), 40u);
    EXPECT_EQ(U32(dib, 4), 5u);
    EXPECT_EQ(U32(dib, 8), 2u);  // positive: bottom-up
    EXPECT_EQ(U16(dib, 14), 8);
    EXPECT_EQ(U32(dib, 32), 256u);
    // Bottom row first; colour table entries are blue, green, red, 0.
    const int index = uchar(dib[40 + 1024 + 3]);  // x 3 of the bottom row (y 1)
    const char* entry = dib.constData() + 40 + 4 * index;
    EXPECT_EQ(qRgb(uchar(entry[2]), uchar(entry[1]), uchar(entry[0])), qRgb(30, 100, 3));
    EXPECT_EQ(entry[3], 0);
}

TEST(Dib, RoundTripsBothDepths)
{
    for (int bits : {8, 24}) {
        ImagingEngine e = EngineWith(PhotoLike(13, 7));  // odd width: row padding
        if (bits == 8) {
            EXPECT_EQ(e.ColorRes(8, kPaletteOptimized, 1, 235), kEngineOk);
        }
        ImagingEngine back;
        ASSERT_EQ(back.SetDIB(e.GetDIB()), kEngineOk);
        EXPECT_EQ(back.BitmapBits(), bits);
        ASSERT_EQ(back.BitmapWidth(), 13);
        // Compares with the engine after reduction, not with the source photo, so colours lost in
        // ColorRes do not count.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(back.Pixel(x, y), e.Pixel(x, y)) << bits << " bits at " << x << "," << y;
    }
}

TEST(Dib, ReadsThirtyTwoBitAndTopDown)
{
    QByteArray dib = Header(2, -2, 32);                                          // top-down
    const uchar pixels[] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};  // B G R x
    dib.append(reinterpret_cast<const char*>(pixels), sizeof pixels);
    ImagingEngine e;
    ASSERT_EQ(e.SetDIB(dib), kEngineOk);
    EXPECT_EQ(e.BitmapBits(), 24);
    // The first pixel's bytes are blue 1, green 2, red 3. With top-down rows the fourth pixel, 10,
    // 11, 12, is the right one of the lower row.
    EXPECT_EQ(e.Pixel(0, 0), qRgb(3, 2, 1));
    EXPECT_EQ(e.Pixel(1, 1), qRgb(12, 11, 10));
}

TEST(Dib, ShortColourTableIsPadded)
{
    // Two entries take 8 bytes, so the pixels start at byte 48 instead of after a full table.
    QByteArray dib = Header(4, 1, 8, 0, 2);
    const uchar table[] = {0, 0, 255, 0, 0, 255, 0, 0};  // red, green
    dib.append(reinterpret_cast<const char*>(table), sizeof table);
    const uchar row[] = {0, 1, 200, 1};  // 200 is past the table
    dib.append(reinterpret_cast<const char*>(row), sizeof row);
    ImagingEngine e;
    ASSERT_EQ(e.SetDIB(dib), kEngineOk);
    EXPECT_EQ(e.Pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(e.Pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(e.Pixel(2, 0), qRgb(0, 0, 0));
}

TEST(Dib, RefusesWhatItCannotReadSafely)
{
    struct Case {
        const char* what;
        QByteArray dib;
    };
    QByteArray truncated = Header(100, 100, 24);
    truncated.append(QByteArray(100, '\0'));
    // The 2000 bytes hold 300 entries (1200 bytes) and the pixel row, so the count itself must
    // cause the refusal, not a lack of data.
    QByteArray bigTable = Header(1, 1, 8, 0, 300);
    bigTable.append(QByteArray(2000, '\0'));
    QByteArray badHeaderSize = Header(1, 1, 24);
    // As a signed 32-bit number this is -16, and adding to it in 32 bits can wrap to a small
    // offset.
    qToLittleEndian<quint32>(0xFFFFFFF0u, badHeaderSize.data());
    // The huge case needs 300000 × 100000 bytes, more than 32 bits can count, and the most
    // negative height has no positive int counterpart.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"short header", QByteArray(20, '\0')},
        {"truncated pixels", truncated},
        {"zero width", Header(0, 5, 24) + QByteArray(64, '\0')},
        {"huge", Header(100000, 100000, 24) + QByteArray(64, '\0')},
        {"most negative height", Header(1, int(0x80000000u), 24) + QByteArray(64, '\0')},
        {"16 bits", Header(2, 2, 16) + QByteArray(64, '\0')},
        {"run-length", Header(2, 2, 8, 1) + QByteArray(2000, '\0')},
        {"table too long", bigTable},
        {"header size past the end", badHeaderSize},
    };
    for (const Case& c : cases) {
        ImagingEngine e = EngineWith(Flat(3, 3, qRgb(1, 1, 1)));
        EXPECT_NE(e.SetDIB(c.dib), kEngineOk) << c.what;
        EXPECT_EQ(e.BitmapWidth(), 3) << c.what;
    }
}

TEST(Dib, DamagedCopiesOfGoodBitmapsNeverCrash)
{
    // Random byte changes and cuts of valid bitmaps: each either loads as a
    // picture of the size its header states or is refused.
    uint32_t state = 12345;
    auto next = [&]() {
        // The fixed seed replays the same damage on each run. The shift drops the low bits, which
        // have short periods modulo 2^32.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int bits : {8, 24}) {
        ImagingEngine source = EngineWith(PhotoLike(9, 5));
        if (bits == 8) {
            EXPECT_EQ(source.ColorRes(8, kPaletteOptimized, 0, 64), kEngineOk);
        }
        const QByteArray good = source.GetDIB();
        for (int round = 0; round < 2000; ++round) {
            QByteArray bad = good;
            const int changes = 1 + int(next() % 4);
            for (int k = 0; k < changes; ++k)
                bad[int(next() % uint32_t(std::min<qsizetype>(bad.size(), 64)))] = char(next());
            if (next() % 3 == 0)
                bad.truncate(int(next() % uint32_t(bad.size())));
            ImagingEngine e;
            if (e.SetDIB(bad) == kEngineOk) {
                // Height is checked just for being positive, because the stored value may be
                // negative for top-down rows.
                EXPECT_EQ(e.BitmapWidth(), int(U32(bad, 4)));
                EXPECT_GT(e.BitmapHeight(), 0);
            } else {
                EXPECT_FALSE(e.HasBitmap());
            }
        }
    }
}
