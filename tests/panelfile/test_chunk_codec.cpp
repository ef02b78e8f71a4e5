/*
 * Checks the record that stores one picture of palette indices as a PNG-style IDAT chunk: a
 * four-byte length, the type, a zlib stream of filtered rows and a checksum. Pictures are encoded
 * into a byte array, then decoded again or taken apart with zlib and compared byte by byte. To
 * avoid testing the codec only against itself, the checksum is also computed from its definition,
 * and a second encoder written here supplies records with another row filter. Damaged copies must
 * fail with a reason.
 */
#include "panelfile/chunk_codec.h"

#include "support/panel_test_support.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace frameloom {
namespace {

using test::U32At;

// Owns the pixels, one palette index per byte, rows from the top without padding.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    // The result points into pixels, so it is valid only while this picture exists and the vector
    // is not resized.
    IndexedRows Rows() const { return IndexedRows{width, height, pixels.data(), width}; }
};

IndexedPicture Pattern(int width, int height)
{
    IndexedPicture p{width, height, std::vector<std::uint8_t>(std::size_t(width * height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.pixels[std::size_t(y * width + x)] = std::uint8_t((x * 3 + y * 5 + (x * y) % 7) % 235);
    return p;
}

ChannelPalette TestColours()
{
    ChannelPalette colours{};
    // The mask clears the low three bits, so each channel is a multiple of 8. Entry 5 is 40, 8,
    // 248: 15 is cut to 8 and 250 to 248.
    for (int i = 0; i < kDevicePaletteSize; ++i)
        colours[i] =
            ChannelColour{std::uint8_t((i * 8) & 0xF8), std::uint8_t((i * 3) & 0xF8), std::uint8_t((255 - i) & 0xF8)};
    return colours;
}

std::optional<QImage> Decode(const QByteArray& record, int width, int height, QString* reason = nullptr)
{
    // QBuffer takes a pointer to a modifiable array, so the constant record is copied first; the
    // copy has to outlive the reader.
    QByteArray copy = record;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ByteReader reader(buffer);
    return DecodeChunkIndices(reader, width, height, TestColours(), reason);
}

QByteArray Inflate(const QByteArray& stream, std::size_t expected)
{
    // Sixteen spare bytes let a stream slightly longer than expected come out at its true length,
    // so the size check of the caller catches it. Still longer data does not fit and gives an
    // empty result.
    QByteArray out(qsizetype(expected + 16), '\0');
    uLongf length = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(stream.constData()),
                   uLong(stream.size()))
        != Z_OK)
        return {};
    out.resize(qsizetype(length));
    return out;
}

int Paeth(int a, int b, int c)
{
    // Predicts from left, above and upper left by taking whichever is nearest to a + b - c; ties
    // go to a, then b. For a = 10, b = 20, c = 15 the estimate is 15, the distances are 5, 5 and
    // 0, and c is chosen.
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// A record as another encoder would write it: Paeth on every row, level 9,
// checksum from zlib's own CRC-32.
QByteArray PaethRecord(const IndexedPicture& p)
{
    std::vector<std::uint8_t> filtered;
    for (int y = 0; y < p.height; ++y) {
        // Each row begins with its filter number, and 4 is Paeth in the PNG standard.
        filtered.push_back(4);
        for (int x = 0; x < p.width; ++x) {
            auto at = [&](int xx, int yy) -> int {
                // Neighbours left of or above the picture count as 0, as the standard requires, so
                // the first pixel is stored unchanged.
                return (xx < 0 || yy < 0) ? 0 : p.pixels[std::size_t(yy * p.width + xx)];
            };
            // The difference is kept modulo 256: an index of 3 with a prediction of 5 is stored as
            // 254, and decoding adds 5 again to reach 3.
            filtered.push_back(std::uint8_t(at(x, y) - Paeth(at(x - 1, y), at(x, y - 1), at(x - 1, y - 1))));
        }
    }
    // compressBound gives the largest size the stream can need; the array is cut to the real
    // length after compression.
    QByteArray data(qsizetype(compressBound(uLong(filtered.size()))), '\0');
    uLongf length = uLongf(data.size());
    compress2(reinterpret_cast<Bytef*>(data.data()), &length, filtered.data(), uLong(filtered.size()), 9);
    data.resize(qsizetype(length));
    QByteArray typeAndData = QByteArray("IDAT") + data;
    const uLong crc =
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(typeAndData.constData()), uInt(typeAndData.size()));
    QByteArray record;
    auto put = [&](std::uint32_t v) {
        // The most significant byte goes first, the byte order of PNG, whatever the order of the
        // machine.
        record.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    };
    put(std::uint32_t(data.size()));
    record.append(typeAndData);
    put(std::uint32_t(crc));
    return record;
}

// The chunk checksum as the PNG standard defines it: a table of 256 entries,
// entry i being i shifted right eight times with 0xEDB88320 folded in after
// each shift that drops a 1; preset all ones, result complemented.
std::uint32_t ReferenceChunkCrc(const QByteArray& bytes)
{
    std::uint32_t table[256];
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int shift = 0; shift < 8; ++shift)
            value = (value & 1u) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table[i] = value;
    }
    std::uint32_t running = 0xFFFFFFFFu;
    // The cast to an unsigned byte matters where char is signed: without it a byte above 0x7F
    // would be extended with ones before the exclusive or.
    for (char c : bytes)
        running = table[(running ^ std::uint8_t(c)) & 0xFFu] ^ (running >> 8);
    return ~running;
}

// The records carry zlib's crc32, which must be the standard's checksum of
// their type and data, for records of every deflate effort and both sizes.
TEST(ChunkChecksum, RecordsCarryTheStandardChecksum)
{
    // This is the well-known checksum of an empty IEND chunk, so an error in the reference shows
    // up before it judges any record.
    EXPECT_EQ(ReferenceChunkCrc("IEND"), 0xAE426082u) << "the reference itself";
    std::mt19937 random(41);
    for (const DeflateEffort effort : {DeflateEffort::Default, DeflateEffort::Maximum, DeflateEffort::Zopfli}) {
        for (const int width : {256, 64}) {
            IndexedPicture p{width, 64, std::vector<std::uint8_t>(std::size_t(width) * 64)};
            for (std::uint8_t& v : p.pixels)
                v = std::uint8_t(random() % 7);
            QByteArray record;
            ASSERT_TRUE(EncodeChunkPicture(p.Rows(), record, effort));
            const std::uint32_t length = U32At(record, 0);
            // Four bytes each of length, type and checksum surround the data, hence the 12.
            ASSERT_EQ(qsizetype(length) + 12, record.size());
            // The checksum covers type and data but not the length field, so the range starts at
            // byte 4 and is four bytes longer than the data.
            EXPECT_EQ(U32At(record, 8 + length), ReferenceChunkCrc(record.mid(4, qsizetype(length) + 4)))
                << "effort " << int(effort) << ", width " << width;
        }
    }
}

TEST(ChunkCodecTest, SingleColourRecordHoldsTheZlibStreamOfTheFilteredRows)
{
    IndexedPicture p{256, 64, std::vector<std::uint8_t>(256 * 64, 17)};
    // Content already in the array must survive, which shows that the encoder appends to it.
    QByteArray record("prefix");
    ASSERT_TRUE(EncodeChunkPicture(p.Rows(), record));
    ASSERT_TRUE(record.startsWith("prefix"));
    record.remove(0, 6);

    const std::uint32_t length = U32At(record, 0);
    ASSERT_EQ(qsizetype(length) + 12, record.size());
    EXPECT_EQ(record.mid(4, 4), QByteArray("IDAT"));
    EXPECT_LT(length, 200u);
    const QByteArray typeAndData = record.mid(4, qsizetype(length) + 4);
    EXPECT_EQ(
        U32At(record, 8 + length),
        crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(typeAndData.constData()), uInt(typeAndData.size())));

    // Each of the 64 rows has one filter byte and 256 indices: 64 * 257 = 16448.
    const QByteArray rows = Inflate(record.mid(8, qsizetype(length)), 16448);
    ASSERT_EQ(rows.size(), 16448);
    for (int y = 0; y < 64; ++y) {
        // Filter 0 stores a row unchanged, so index 17 appears directly after it.
        EXPECT_EQ(rows[y * 257], 0) << "row " << y;
        EXPECT_EQ(rows[y * 257 + 1], 17);
    }
}

TEST(ChunkCodecTest, LargeRecordsPassThroughTheBufferInOnePieceAndRoundTrip)
{
    // Enough varied data to fill the 1024-byte buffer many times.
    IndexedPicture p = Pattern(256, 64);
    std::mt19937 random(7);
    // Replacing every third pixel with a random index keeps the data from compressing to a few
    // bytes; the fixed seed repeats it on each run.
    for (std::size_t i = 0; i < p.pixels.size(); i += 3)
        p.pixels[i] = std::uint8_t(random() % 235);
    QByteArray first;
    QByteArray second;
    ASSERT_TRUE(EncodeChunkPicture(p.Rows(), first));
    ASSERT_TRUE(EncodeChunkPicture(p.Rows(), second));
    // The same picture must give the same bytes each time.
    EXPECT_EQ(first, second);
    // More than four buffers of compressed data, so the output had to be emptied several times
    // within one record.
    EXPECT_GT(U32At(first, 0), 4u * kDeflateBufferBytes);

    const std::optional<QImage> decoded = Decode(first, 256, 64);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->format(), QImage::Format_Indexed8);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(decoded->pixelIndex(x, y), p.pixels[std::size_t(y * 256 + x)]);
    // Entry 5 of the colour table is 40, 8, 248, written here as the five-bit levels 5, 1 and 31.
    EXPECT_EQ(decoded->color(5), test::DeviceExact(5, 15 >> 3, 250 >> 3));
}

TEST(ChunkCodecTest, BottomUpRowsAreWrittenTopRowFirst)
{
    IndexedPicture p = Pattern(64, 64);
    // Starts at the last row in memory and steps back 64 bytes per row, so memory row 63 is the
    // top of the picture.
    IndexedRows flipped{64, 64, p.pixels.data() + 63 * 64, -64};
    QByteArray record;
    ASSERT_TRUE(EncodeChunkPicture(flipped, record));
    const QByteArray rows = Inflate(record.mid(8, qsizetype(U32At(record, 0))), 4160);
    ASSERT_EQ(rows.size(), 64 * 65);
    EXPECT_EQ(std::uint8_t(rows[1]), p.pixels[63 * 64]);
    // Output row 63 starts at 63 * 65, and the added 1 skips its filter byte; it holds the first
    // row in memory.
    EXPECT_EQ(std::uint8_t(rows[63 * 65 + 1]), p.pixels[0]);
}

TEST(ChunkCodecTest, ForeignPaethRecordDecodesToTheSamePicture)
{
    const IndexedPicture p = Pattern(256, 64);
    QByteArray own;
    ASSERT_TRUE(EncodeChunkPicture(p.Rows(), own));
    const QByteArray foreign = PaethRecord(p);
    // If both records were equal, decoding them to the same picture would say nothing about other
    // filters.
    ASSERT_NE(own, foreign);

    const std::optional<QImage> a = Decode(own, 256, 64);
    const std::optional<QImage> b = Decode(foreign, 256, 64);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(*a, *b);
}

TEST(ChunkCodecTest, TwentyFourBitDecodingGivesThePaletteColours)
{
    const IndexedPicture p = Pattern(64, 64);
    QByteArray record;
    ASSERT_TRUE(EncodeChunkPicture(p.Rows(), record));
    QBuffer buffer(&record);
    buffer.open(QIODevice::ReadOnly);
    ByteReader reader(buffer);
    const std::optional<QImage> picture = DecodeChunkPicture(reader, 64, 64, TestColours());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->format(), QImage::Format_RGB888);
    // Row 10, column 20 of a picture 64 wide is index 660; the palette entry found there must
    // appear as plain colour channels.
    const ChannelColour expected = TestColours()[p.pixels[10 * 64 + 20]];
    EXPECT_EQ(picture->pixel(20, 10), qRgb(expected.r, expected.g, expected.b));
}

// Every damage is a failure with a reason, never a crash or a read past the end.
TEST(ChunkCodecTest, DamagedRecordsFail)
{
    const IndexedPicture p = Pattern(256, 64);
    QByteArray good;
    ASSERT_TRUE(EncodeChunkPicture(p.Rows(), good));
    // The checksum is the last four bytes, so adding 3 below reaches its lowest byte.
    const qsizetype crcAt = good.size() - 4;

    struct Damage {
        const char* name;
        QByteArray record;
    };
    std::vector<Damage> cases;
    QByteArray flippedCrc = good;
    flippedCrc[crcAt + 3] = char(flippedCrc[crcAt + 3] ^ 0x01);
    cases.push_back({"one flipped checksum bit", flippedCrc});
    QByteArray flippedData = good;
    // Byte 40 lies in the compressed data, beyond the eight bytes of length and type.
    flippedData[40] = char(flippedData[40] ^ 0x10);
    cases.push_back({"one flipped data bit", flippedData});
    QByteArray wrongType = good;
    wrongType[7] = 'X';
    cases.push_back({"type IDAX", wrongType});
    cases.push_back({"cut short", good.left(good.size() - 10)});
    QByteArray hugeLength = good;
    // Setting the top byte makes the length at least 0xFF000000, far more than the record holds.
    hugeLength[0] = char(0xFF);
    cases.push_back({"length far beyond the input", hugeLength});
    cases.push_back({"length field only", good.left(3)});
    cases.push_back({"empty", QByteArray()});
    // This record is intact by itself, but its rows come to 64 * 65 = 4160 bytes where 256 x 64
    // needs 16448.
    cases.push_back({"too small for 256 x 64", [] {
                         QByteArray r;
                         EXPECT_TRUE(EncodeChunkPicture(Pattern(64, 64).Rows(), r));
                         return r;
                     }()});

    for (const Damage& damage : cases) {
        QString reason;
        EXPECT_FALSE(Decode(damage.record, 256, 64, &reason)) << damage.name;
        EXPECT_FALSE(reason.isEmpty()) << damage.name;
    }
    // The undamaged record still decodes, so the failures above come from the damage and not from
    // the setup.
    EXPECT_TRUE(Decode(good, 256, 64));
}

}  // namespace
}  // namespace frameloom
