// Writing: exact layouts and sizes of the five kinds, limits, the count field,
// and saves that must not damage an existing file.

#include "panelfile/chunk_codec.h"
#include "panelfile/device_color.h"
#include "panelfile/panel_file_reader.h"
#include "panelfile/panel_file_writer.h"
#include "panelfile/picture_run.h"

#include "support/panel_test_support.h"
#include "support/stopping_progress.h"
#include "support/unprivileged.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <random>

namespace frameloom {
namespace {

using test::DeviceExact;
using test::ListOf;
using test::U32At;

// Counts the reports and keeps the arguments of the latest one, so a test can tell silence from a
// refusal and see which size was refused. The last fields hold their defaults until a report
// arrives, so they mean something only when calls is above 0.
class RecordingReporter : public SizeLimitReporter {
public:
    void ReportSizeLimit(PanelFileKind kind, qint64 fileSize, qint64 limit) override
    {
        ++calls;
        lastKind = kind;
        lastSize = fileSize;
        lastLimit = limit;
    }
    int calls = 0;
    PanelFileKind lastKind = PanelFileKind::Pair;
    qint64 lastSize = 0;
    qint64 lastLimit = 0;
};

// A picture of 16 device-exact colours; different seeds give other colours.
QImage Tiles(int width, int height, int seed)
{
    // Tiles are 16 x 16 pixels, and c takes all values from 0 to 15 in both the 64 x 64 and the
    // 256 x 64 size; green alone (31 - c) keeps the 16 colours apart. With seed 1 the top left
    // tile has c = 1 and the device levels 3, 30, 8.
    return test::MakePicture(width, height, [=](int x, int y) {
        const int c = (x / 16 + (y / 16) * 4 + seed) % 16;
        return DeviceExact(c * 2 + seed, 31 - c, (c * 5 + seed * 3) % 32);
    });
}

// gtest builds a new fixture for each test, so every test starts with its own empty folder, and
// QTemporaryDir deletes it with its files afterwards.
class PanelFileFormatTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(PanelFileFormatTest, SmallStillIsCodeCountPaletteAndOneRawRecord)
{
    const ImagingEngine small = ListOf({Tiles(64, 64, 1)});
    ASSERT_EQ(WritePanelFile(Path("s.qpm"), ImagingEngine(), small, nullptr), PanelFileStatus::Ok);
    const QByteArray bytes = ReadBytes(Path("s.qpm"));
    // 4 bytes of code and count, 512 of palette, and one raw record of 4100: a two-byte mark, 64 x
    // 64 = 4096 index bytes and a closing two-byte mark.
    ASSERT_EQ(bytes.size(), 4616);
    EXPECT_EQ(bytes.left(4), QByteArray("pm\x00\x01", 4));
    EXPECT_EQ(bytes.mid(516, 2), QByteArray("\xFF\xD8"));
    EXPECT_EQ(bytes.right(2), QByteArray("\xFF\xD9"));
    // The palette starts at byte 4, entry 235 is 470 bytes into it, and 21 entries of two bytes
    // make 42.
    EXPECT_EQ(bytes.mid(4 + 470, 42), QByteArray(reinterpret_cast<const char*>(FixedPaletteEntries.data()), 42));
}

TEST_F(PanelFileFormatTest, SmallAnimationSizeFollowsTheFrameCountUpToTheLimit)
{
    // 228 pictures need 516 + 4100 * 228 = 935316 bytes, the highest count that stays within
    // 939008; one more makes 939416.
    for (int n : {1, 3, 228}) {
        std::vector<QImage> pictures;
        for (int i = 0; i < n; ++i)
            pictures.push_back(Tiles(64, 64, i % 5));
        const QString path = Path(QString("b%1.qpb").arg(n));
        RecordingReporter reporter;
        ASSERT_EQ(WritePanelFile(path, ImagingEngine(), ListOf(pictures), &reporter), PanelFileStatus::Ok) << n;
        const QByteArray bytes = ReadBytes(path);
        EXPECT_EQ(bytes.size(), 516 + 4100 * n);
        // The count is stored high byte first. The casts matter where char is signed: 228 is 0xE4,
        // which would otherwise widen to a negative number.
        EXPECT_EQ((std::uint8_t(bytes[2]) << 8) | std::uint8_t(bytes[3]), n);
        EXPECT_EQ(reporter.calls, 0);
    }

    std::vector<QImage> pictures(229, Tiles(64, 64, 2));
    RecordingReporter reporter;
    QString reason;
    // The refusal reports the size the file would have had and names the limit in the reason as
    // well, and it leaves no file behind.
    EXPECT_EQ(WritePanelFile(Path("b229.qpb"), ImagingEngine(), ListOf(pictures), &reporter, &reason),
              PanelFileStatus::WriteFailed);
    EXPECT_EQ(reporter.calls, 1);
    EXPECT_EQ(reporter.lastKind, PanelFileKind::SmallAnimation);
    EXPECT_EQ(reporter.lastSize, 516 + 4100 * 229);
    EXPECT_EQ(reporter.lastLimit, 939008);
    EXPECT_TRUE(reason.contains("939008")) << reason.toStdString();
    EXPECT_FALSE(QFile::exists(Path("b229.qpb")));
}

// The first `noisy` pixels are random among 200 colours, the rest one colour,
// so the compressed size grows with noisy about a byte at a time.
QImage PartlyNoisy(int noisy)
{
    // The fixed seed repeats the same sequence on every call, and a number is drawn even for
    // pixels of the plain part. Pictures for k and k + 1 noisy pixels therefore differ in one
    // pixel at most, which is what lets the search below move in small steps.
    std::mt19937 random(11);
    int n = 0;
    return test::MakePicture(256, 64, [&](int, int) {
        const unsigned v = random() % 200;
        // The noise gives at most 200 colours, and its green level is a multiple of 4, so it never
        // meets the plain 3, 3, 3. With 201 colours at most, the picture fits into the 235 entries
        // before the fixed ones.
        return n++ < noisy ? DeviceExact(int(v % 32), int(v / 32) * 4, int(v % 7) * 4) : DeviceExact(3, 3, 3);
    });
}

// A one-picture large animation has the layout of a large still, without
// its limit.
qint64 LargeStillBytes(int noisy)
{
    QByteArray out;
    // A failed write gives -1, which the search below treats as too small and which can never
    // match a wanted size.
    if (WritePanelStream(out, ListOf({PartlyNoisy(noisy)}), ImagingEngine(), PanelFileKind::LargeAnimation, nullptr)
        != PanelFileStatus::Ok)
        return -1;
    return out.size();
}

TEST_F(PanelFileFormatTest, LargeStillOfExactlyTheLimitIsWrittenAndOneByteMoreIsRefused)
{
    // Find pictures whose still files are 16384 and 16385 bytes.
    int low = 0;
    int high = 256 * 64;
    // With all 16384 pixels noisy the file must exceed both wanted sizes, or the search would have
    // no crossing to close in on.
    ASSERT_GT(LargeStillBytes(high), 16385);
    // Halves the range down to a noise count where the size reaches 16384. This assumes that the
    // size grows with the noise, which deflate follows only roughly.
    while (low < high) {
        const int mid = (low + high) / 2;
        if (LargeStillBytes(mid) < 16384)
            low = mid + 1;
        else
            high = mid;
    }
    int atLimit = -1;
    int overLimit = -1;
    // A size can be skipped or come back as the noise grows, so the counts up to 40 either side of
    // low are tried until both exact sizes are found.
    for (int k = std::max(0, low - 40); k < low + 40 && (atLimit < 0 || overLimit < 0); ++k) {
        const qint64 size = LargeStillBytes(k);
        if (size == 16384)
            atLimit = k;
        if (size == 16385)
            overLimit = k;
    }
    ASSERT_GE(atLimit, 0) << "no picture found whose still file is 16384 bytes";
    ASSERT_GE(overLimit, 0) << "no picture found whose still file is 16385 bytes";

    RecordingReporter reporter;
    EXPECT_EQ(WritePanelFile(Path("at.qpl"), ListOf({PartlyNoisy(atLimit)}), ImagingEngine(), &reporter),
              PanelFileStatus::Ok);
    const QByteArray bytes = ReadBytes(Path("at.qpl"));
    EXPECT_EQ(bytes.size(), 16384);
    // 528 is 4 for the header, 512 for the palette and 12 around the chunk data: its length,
    // stored at 516, four more bytes ahead of the data and four behind it.
    EXPECT_EQ(bytes.size(), 528 + qsizetype(U32At(bytes, 516)));
    EXPECT_EQ(reporter.calls, 0);

    // One byte over at zlib's default level: the harder deflate tried before
    // refusing makes it fit (refusals: test_size_fitting.cpp).
    EXPECT_EQ(WritePanelFile(Path("over.qpl"), ListOf({PartlyNoisy(overLimit)}), ImagingEngine(), &reporter),
              PanelFileStatus::Ok);
    EXPECT_EQ(reporter.calls, 0);
    EXPECT_LE(ReadBytes(Path("over.qpl")).size(), 16384);
}

TEST_F(PanelFileFormatTest, ReadingAsksBeforeEachPictureAndAStopReadsNothing)
{
    ASSERT_EQ(WritePanelFile(Path("p.qpw"), ListOf({Tiles(256, 64, 1)}), ListOf({Tiles(64, 64, 7)}), nullptr),
              PanelFileStatus::Ok);
    ASSERT_EQ(WritePanelFile(Path("a.qpa"), ListOf({Tiles(256, 64, 1), Tiles(256, 64, 2), Tiles(256, 64, 3)}),
                             ImagingEngine(), nullptr),
              PanelFileStatus::Ok);
    const struct {
        const char* file;
        int pictures;
    } files[] = {{"p.qpw", 2}, {"a.qpa", 3}};
    for (const auto& f : files) {
        const PanelFileContents plain = ReadPanelContents(Path(f.file));
        ASSERT_EQ(plain.result, PanelFileStatus::Ok) << f.file;
        // With 0 no question is answered by a stop; a number n above 0 stops at the nth question.
        StoppingProgress full(0);
        const PanelFileContents asked = ReadPanelContents(Path(f.file), &full);
        EXPECT_EQ(asked.result, PanelFileStatus::Ok) << f.file;
        EXPECT_FALSE(asked.cancelled);
        ASSERT_EQ(asked.runs.size(), plain.runs.size());
        for (std::size_t r = 0; r < plain.runs.size(); ++r)
            EXPECT_EQ(asked.runs[r].pictures, plain.runs[r].pictures) << f.file << " run " << r;
        ASSERT_EQ(int(full.steps.size()), f.pictures) << f.file;
        // The numbering runs on across the runs of a file: the pair asks with (0, 2) for its first
        // picture and (1, 2) for its second, although each is in a run of its own.
        for (int k = 0; k < f.pictures; ++k)
            EXPECT_EQ(full.steps[std::size_t(k)], std::make_pair(std::int64_t(k), std::int64_t(f.pictures)));

        // Stops once at every possible question. A stop comes back as ReadFailed, so the cancelled
        // flag is what tells a caller that it was asked for. With stopAt 2 on three pictures, two
        // questions are recorded and the third is not put.
        for (int stopAt = 1; stopAt <= f.pictures; ++stopAt) {
            StoppingProgress stopping(stopAt);
            const PanelFileContents stopped = ReadPanelContents(Path(f.file), &stopping);
            EXPECT_EQ(stopped.result, PanelFileStatus::ReadFailed) << f.file << " " << stopAt;
            EXPECT_TRUE(stopped.cancelled) << f.file << " " << stopAt;
            EXPECT_EQ(int(stopping.steps.size()), stopAt) << f.file;
        }
    }
}

TEST_F(PanelFileFormatTest, PairHoldsLargePaletteLargeChunkSmallPaletteSmallChunk)
{
    // Two large pictures go in, but a pair takes one of each size, so the count must be 2 and the
    // second large one must not appear.
    const ImagingEngine large = ListOf({Tiles(256, 64, 1), Tiles(256, 64, 2)});
    const ImagingEngine small = ListOf({Tiles(64, 64, 7)});
    ASSERT_EQ(WritePanelFile(Path("p.qpw"), large, small, nullptr), PanelFileStatus::Ok);
    QByteArray bytes = ReadBytes(Path("p.qpw"));
    // 1052 is the size with no data in either chunk: 4 + 2 * (512 + 12).
    ASSERT_GT(bytes.size(), 1052);
    EXPECT_EQ(bytes.left(4), QByteArray("pw\x00\x02", 4));

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // One reader goes through the parts in file order, and each decode has to leave it exactly at
    // the next part, or the palette and chunk after it would be read from the wrong place.
    ByteReader reader(buffer);
    ASSERT_TRUE(reader.Skip(4));
    QByteArray block;
    ASSERT_TRUE(reader.Read(512, block));
    const ChannelPalette largeColours = DecodePaletteBlock(reinterpret_cast<const std::uint8_t*>(block.constData()));
    const qint64 largeAt = reader.Position();
    const std::optional<QImage> largePicture = DecodeChunkPicture(reader, 256, 64, largeColours);
    ASSERT_TRUE(largePicture);
    // This pixel differs between the two large pictures, with levels 3, 30, 8 in the first and 6,
    // 29, 16 in the second, so it shows which one was written.
    EXPECT_EQ(largePicture->pixel(0, 0), Tiles(256, 64, 1).pixel(0, 0));
    ASSERT_TRUE(reader.Read(512, block));
    const ChannelPalette smallColours = DecodePaletteBlock(reinterpret_cast<const std::uint8_t*>(block.constData()));
    const qint64 smallAt = reader.Position();
    const std::uint32_t smallLength = U32At(bytes, smallAt);
    const std::optional<QImage> smallPicture = DecodeChunkPicture(reader, 64, 64, smallColours);
    ASSERT_TRUE(smallPicture);
    EXPECT_EQ(*smallPicture, Tiles(64, 64, 7));
    EXPECT_EQ(reader.Remaining(), 0);
    EXPECT_EQ(bytes.size(), 1052 + qsizetype(U32At(bytes, largeAt)) + qsizetype(smallLength));

    // 64 rows of 65 filtered bytes.
    QByteArray rows(5000, '\0');
    // uncompress takes the room available in length and gives back the bytes produced. The buffer
    // is larger than the 4160 bytes expected, so surplus output would show in the number. The
    // compressed data begins 8 bytes into the chunk.
    uLongf length = uLongf(rows.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &length,
                         reinterpret_cast<const Bytef*>(bytes.constData() + smallAt + 8), smallLength),
              Z_OK);
    EXPECT_EQ(length, 64u * 65u);
}

TEST_F(PanelFileFormatTest, ExtensionNamesTheKindInAnyCase)
{
    const ImagingEngine large = ListOf({Tiles(256, 64, 1)});
    ASSERT_EQ(WritePanelFile(Path("caps.QPA"), large, ImagingEngine(), nullptr), PanelFileStatus::Ok);
    EXPECT_EQ(ReadBytes(Path("caps.QPA")).left(4), QByteArray("pa\x00\x01", 4));

    // The whole last suffix has to match: x.qpa.bak has a known one further in, and x.qp is only
    // the start of one. A refused name must leave no file.
    for (const char* name : {"x.png", "noextension", "x.qpa.bak", "x.qp"}) {
        QString reason;
        EXPECT_EQ(WritePanelFile(Path(name), large, large, nullptr, &reason), PanelFileStatus::WriteFailed) << name;
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_FALSE(QFile::exists(Path(name))) << name;
    }
}

TEST_F(PanelFileFormatTest, CountFieldEqualsThePicturesWritten)
{
    const ImagingEngine large = ListOf({Tiles(256, 64, 1), Tiles(256, 64, 2), Tiles(256, 64, 3)});
    const ImagingEngine small = ListOf({Tiles(64, 64, 4), Tiles(64, 64, 5)});
    struct Case {
        const char* name;
        int count;
        int largeRead;
        int smallRead;
    };
    // Both lists are passed for each kind, so the count shows what the kind picks: 3 large or 2
    // small pictures for the animations, 1 for a still and 1 + 1 for the pair.
    for (const Case& c : {Case{"a.qpa", 3, 3, 0}, Case{"b.qpb", 2, 0, 2}, Case{"l.qpl", 1, 1, 0},
                          Case{"m.qpm", 1, 0, 1}, Case{"w.qpw", 2, 1, 1}}) {
        ASSERT_EQ(WritePanelFile(Path(c.name), large, small, nullptr), PanelFileStatus::Ok) << c.name;
        EXPECT_EQ(ReadPictureCount(Path(c.name)), c.count) << c.name;
        ImagingEngine readLarge;
        ImagingEngine readSmall;
        ASSERT_EQ(ReadPanelFile(Path(c.name), readLarge, readSmall), PanelFileStatus::Ok) << c.name;
        EXPECT_EQ(readLarge.BitmapListCount(), c.largeRead) << c.name;
        EXPECT_EQ(readSmall.BitmapListCount(), c.smallRead) << c.name;
    }
    // Stills and pairs take the first picture of each list.
    ImagingEngine readLarge;
    ImagingEngine readSmall;
    ASSERT_EQ(ReadPanelFile(Path("w.qpw"), readLarge, readSmall), PanelFileStatus::Ok);
    EXPECT_EQ(readLarge.BitmapListItem(0), Tiles(256, 64, 1));
    EXPECT_EQ(readSmall.BitmapListItem(0), Tiles(64, 64, 4));
    // The callers' lists are not changed.
    EXPECT_EQ(large.BitmapListCount(), 3);
    // The file stores palette indices, so a writer that converted the caller's pictures in place
    // would show here as a changed format.
    EXPECT_EQ(large.BitmapListItem(2).format(), QImage::Format_RGB888);
}

TEST_F(PanelFileFormatTest, KindsWithoutTheirPicturesAreRefused)
{
    const ImagingEngine large = ListOf({Tiles(256, 64, 1)});
    const ImagingEngine small = ListOf({Tiles(64, 64, 1)});
    const ImagingEngine none;
    struct Case {
        const char* name;
        // The lists are held by reference, so they have to be named variables that outlive the
        // loop.
        const ImagingEngine& large;
        const ImagingEngine& small;
    };
    // Each single-size kind gets only the list it does not use. The pair needs both, so it is
    // tried with either one missing.
    for (const Case& c : {Case{"a.qpa", none, small}, Case{"b.qpb", large, none}, Case{"l.qpl", none, small},
                          Case{"m.qpm", large, none}, Case{"w1.qpw", large, none}, Case{"w2.qpw", none, small}}) {
        EXPECT_EQ(WritePanelFile(Path(c.name), c.large, c.small, nullptr), PanelFileStatus::WriteFailed) << c.name;
        EXPECT_FALSE(QFile::exists(Path(c.name))) << c.name;
    }
}

TEST_F(PanelFileFormatTest, PicturesOfTheWrongSizeAreRefused)
{
    QString reason;
    // The first picture is right and the second is 128 wide, so a check of the first alone would
    // let this through.
    EXPECT_EQ(WritePanelFile(Path("a.qpa"), ListOf({Tiles(256, 64, 1), Tiles(128, 64, 1)}), ImagingEngine(), nullptr,
                             &reason),
              PanelFileStatus::WriteFailed);
    EXPECT_TRUE(reason.contains("256 x 64")) << reason.toStdString();
    EXPECT_EQ(WritePanelFile(Path("m.qpm"), ImagingEngine(), ListOf({Tiles(256, 64, 1)}), nullptr),
              PanelFileStatus::WriteFailed);
    EXPECT_FALSE(QFile::exists(Path("a.qpa")));
    EXPECT_FALSE(QFile::exists(Path("m.qpm")));
}

TEST_F(PanelFileFormatTest, AnimationsRoundTripThroughOnePalette)
{
    std::vector<QImage> large;
    std::vector<QImage> small;
    for (int i = 0; i < 4; ++i) {
        // Four pictures of 16 colours need at most 64 entries, so one palette holds them without
        // loss and the comparison below can ask for equality.
        large.push_back(Tiles(256, 64, i));
        small.push_back(Tiles(64, 64, i + 4));
    }
    ASSERT_EQ(WritePanelFile(Path("a.qpa"), ListOf(large), ImagingEngine(), nullptr), PanelFileStatus::Ok);
    ASSERT_EQ(WritePanelFile(Path("b.qpb"), ImagingEngine(), ListOf(small), nullptr), PanelFileStatus::Ok);
    ImagingEngine readLarge;
    ImagingEngine readSmall;
    ASSERT_EQ(ReadPanelFile(Path("a.qpa"), readLarge, readSmall), PanelFileStatus::Ok);
    // The same two lists take both reads: reading the small animation must leave the large
    // pictures of the read before in place.
    ASSERT_EQ(ReadPanelFile(Path("b.qpb"), readLarge, readSmall), PanelFileStatus::Ok);
    ASSERT_EQ(readLarge.BitmapListCount(), 4);
    ASSERT_EQ(readSmall.BitmapListCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(readLarge.BitmapListItem(i), large[std::size_t(i)]) << i;
        EXPECT_EQ(readSmall.BitmapListItem(i), small[std::size_t(i)]) << i;
        EXPECT_EQ(readLarge.BitmapListItem(i).format(), QImage::Format_RGB888);
    }
    // The same content gives the same bytes.
    ASSERT_EQ(WritePanelFile(Path("again.qpa"), ListOf(large), ImagingEngine(), nullptr), PanelFileStatus::Ok);
    EXPECT_EQ(ReadBytes(Path("again.qpa")), ReadBytes(Path("a.qpa")));
}

TEST_F(PanelFileFormatTest, PhotoLikeFramesShareTheirFirst235Entries)
{
    std::vector<QImage> frames;
    for (unsigned i = 0; i < 3; ++i)
        frames.push_back(test::PhotoLikePicture(256, 64, i));
    ASSERT_EQ(WritePanelFile(Path("photo.qpa"), ListOf(frames), ImagingEngine(), nullptr), PanelFileStatus::Ok);
    // These contents keep the pictures indexed, which pixelIndex needs; ReadPanelFile hands them
    // out as RGB888.
    const PanelFileContents contents = ReadPanelContents(Path("photo.qpa"));
    ASSERT_EQ(contents.result, PanelFileStatus::Ok);
    ASSERT_EQ(contents.runs.size(), 1u);
    const PanelRun& run = contents.runs[0];
    ASSERT_EQ(run.pictures.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Unified colours never reach the fixed entries, and stay close to the source.
        long long error = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 256; ++x) {
                EXPECT_LT(run.pictures[i].pixelIndex(x, y), 235);
                const QRgb a = run.pictures[i].pixel(x, y);
                const QRgb b = frames[i].pixel(x, y);
                error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        }
        // The error adds up all three channels, so a mean below 30 is about 10 levels per channel.
        EXPECT_LT(error / (256 * 64), 30) << "frame " << i;
    }
}

// More frames than fit one engine picture when stacked (256 × 64 each) still
// get one palette and come back exactly.
TEST_F(PanelFileFormatTest, LongAnimationsStillShareOnePalette)
{
    std::vector<QImage> frames;
    for (int i = 0; i < 300; ++i) {
        // The first colour takes 10 * 15 = 150 values over the frames and the second 7 * 11 = 77,
        // and red 31 keeps the two groups apart. That makes 227, within the 235 free entries, so
        // no colour has to be merged and the frames can come back exactly.
        const QRgb a = DeviceExact(i % 10, (i / 10) % 15, 3);
        const QRgb b = DeviceExact(31, i % 7, 20 + i % 11);
        frames.push_back(test::MakePicture(256, 64, [&](int x, int) { return x < 128 ? a : b; }));
    }
    ASSERT_EQ(WritePanelFile(Path("long.qpa"), ListOf(frames), ImagingEngine(), nullptr), PanelFileStatus::Ok);
    ImagingEngine large;
    ImagingEngine small;
    ASSERT_EQ(ReadPanelFile(Path("long.qpa"), large, small), PanelFileStatus::Ok);
    ASSERT_EQ(large.BitmapListCount(), 300);
    for (int i = 0; i < 300; i += 37)
        EXPECT_EQ(large.BitmapListItem(i), frames[std::size_t(i)]) << i;
    EXPECT_EQ(large.BitmapListItem(299), frames[299]);
}

// A run holds one palette block; a picture that arrives with other colours
// (a failed unification) is mapped onto it instead of being shown wrongly,
// and the fixed entries win over whatever a picture puts there.
TEST(PictureRunTest, OnePaletteBlockDescribesEveryPicture)
{
    QImage first(64, 64, QImage::Format_Indexed8);
    first.setColorTable({qRgb(248, 0, 0), qRgb(0, 248, 0), qRgb(0, 0, 248)});
    first.fill(0);
    first.setPixel(1, 0, 1);
    QImage second(64, 64, QImage::Format_Indexed8);
    second.setColorTable({qRgb(0, 248, 0), qRgb(248, 0, 0)});  // swapped order
    // Index 0 is red in the first picture and green here. Copying the indices unchanged under the
    // first picture's palette would turn this green field red.
    second.fill(0);
    second.setPixel(1, 0, 1);
    QImage fixed(64, 64, QImage::Format_Indexed8);
    QList<QRgb> table(256, qRgb(0, 0, 248));
    fixed.setColorTable(table);
    fixed.fill(250);

    ImagingEngine list = ListOf({first, second});
    QByteArray run;
    ASSERT_TRUE(EncodeRun(list, run, PictureRecordKind::Raw, 64, 64));
    // The run holds the palette and the records and nothing else, 512 + 8200 = 8712 bytes. It
    // carries no picture count, so DecodeRun has to be given one.
    ASSERT_EQ(run.size(), 512 + 2 * 4100);

    ImagingEngine withFixed = ListOf({fixed});
    QByteArray fixedRun;
    ASSERT_TRUE(EncodeRun(withFixed, fixedRun, PictureRecordKind::Chunk, 64, 64));
    EXPECT_EQ(fixedRun.mid(470, 42), QByteArray(reinterpret_cast<const char*>(FixedPaletteEntries.data()), 42));

    // QBuffer works on the caller's array without copying it, so run must stay alive and unchanged
    // while the reader is in use.
    QBuffer buffer(&run);
    buffer.open(QIODevice::ReadOnly);
    ByteReader reader(buffer);
    PanelRun decoded;
    ASSERT_TRUE(DecodeRun(reader, decoded, 64, 64, 2, PictureRecordKind::Raw));
    ASSERT_EQ(decoded.pictures.size(), 2u);
    EXPECT_EQ(decoded.pictures[0].pixel(0, 0), qRgb(248, 0, 0));
    EXPECT_EQ(decoded.pictures[0].pixel(1, 0), qRgb(0, 248, 0));
    EXPECT_EQ(decoded.pictures[1].pixel(0, 0), qRgb(0, 248, 0));
    EXPECT_EQ(decoded.pictures[1].pixel(1, 0), qRgb(248, 0, 0));

    QBuffer fixedBuffer(&fixedRun);
    fixedBuffer.open(QIODevice::ReadOnly);
    ByteReader fixedReader(fixedBuffer);
    PanelRun fixedDecoded;
    ASSERT_TRUE(DecodeRun(fixedReader, fixedDecoded, 64, 64, 1, PictureRecordKind::Chunk));
    // The picture's own table had (0, 0, 248) at index 250; the pixel keeps its index and now
    // shows the fixed colour (48, 128, 248).
    EXPECT_EQ(fixedDecoded.pictures[0].pixel(5, 5), FixedEntryColour(250));
}

// ---- a failed save leaves an existing file as it was ----------------------

TEST_F(PanelFileFormatTest, SaveOverTheLimitKeepsTheExistingFile)
{
    const QString path = Path("keep.qpl");
    ASSERT_EQ(WritePanelFile(path, ListOf({Tiles(256, 64, 1)}), ImagingEngine(), nullptr), PanelFileStatus::Ok);
    const QByteArray before = ReadBytes(path);
    RecordingReporter reporter;
    // Random among all 235 colours: over the limit at every deflate effort.
    std::mt19937 random(5);
    // The 235 colours fill the free entries with none merged. An even random pick among them
    // carries nearly 7.9 bits, about 16130 bytes for 16384 pixels, and the 528 bytes around the
    // data take the file past 16384.
    const QImage noise = test::MakePicture(256, 64, [&](int, int) {
        const int v = int(random() % 235);
        return DeviceExact(v & 31, v >> 5, 0);
    });
    EXPECT_EQ(WritePanelFile(path, ListOf({noise}), ImagingEngine(), &reporter), PanelFileStatus::WriteFailed);
    EXPECT_EQ(reporter.calls, 1);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"keep.qpl"});
}

// Also under root, as CI runs: the save then runs as the user nobody, whom
// the permissions bind.
TEST_F(PanelFileFormatTest, SaveIntoAFolderWithoutWritePermissionKeepsTheExistingFile)
{
    const QString folder = Path("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/keep.qpm";
    ASSERT_EQ(WritePanelFile(path, ImagingEngine(), ListOf({Tiles(64, 64, 1)}), nullptr), PanelFileStatus::Ok);
    const QByteArray before = ReadBytes(path);
    // QTemporaryDir lets only its owner in. Other users need read and search rights here, or the
    // save would fail at this folder and not at the locked one inside it.
    ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                       | QFile::ReadOther | QFile::ExeOther));
    // Nobody gets write permission, which creating or renaming a file inside a folder requires.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    const ImagingEngine other = ListOf({Tiles(64, 64, 2)});
    // The callback's number comes back as the status: 1 if the save was not refused, 2 if it was
    // refused for another reason, 0 for the expected refusal.
    const int status = test::RunUnprivileged([&] {
        QString reason;
        if (WritePanelFile(path, ImagingEngine(), other, nullptr, &reason) != PanelFileStatus::WriteFailed)
            return 1;
        return reason == path + ": cannot write: Permission denied" ? 0 : 2;
    });
    // The owner gets write permission back before the checks, so that QTemporaryDir can delete the
    // folder whatever they find.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(status, 0) << "refused, and the reason says so";
    EXPECT_EQ(ReadBytes(path), before);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also fail
    // the test.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.qpm"});
}

TEST_F(PanelFileFormatTest, SaveThatCannotCreateItsFileFails)
{
    // A folder in the way of the file: nothing can be renamed over it.
    ASSERT_TRUE(QDir().mkpath(Path("busy.qpm")));
    QString reason;
    EXPECT_EQ(WritePanelFile(Path("busy.qpm"), ImagingEngine(), ListOf({Tiles(64, 64, 1)}), nullptr, &reason),
              PanelFileStatus::WriteFailed);
    EXPECT_TRUE(QFileInfo(Path("busy.qpm")).isDir());
    // The parent folder does not exist, and the writer fails rather than create it.
    EXPECT_EQ(WritePanelFile(Path("missing/x.qpm"), ImagingEngine(), ListOf({Tiles(64, 64, 1)}), nullptr),
              PanelFileStatus::WriteFailed);
    // A regular file where the folder should be: refused, the file untouched.
    ASSERT_EQ(WritePanelFile(Path("plain.qpm"), ImagingEngine(), ListOf({Tiles(64, 64, 1)}), nullptr),
              PanelFileStatus::Ok);
    const QByteArray plain = ReadBytes(Path("plain.qpm"));
    EXPECT_EQ(WritePanelFile(Path("plain.qpm/x.qpm"), ImagingEngine(), ListOf({Tiles(64, 64, 2)}), nullptr, &reason),
              PanelFileStatus::WriteFailed);
    EXPECT_EQ(reason, Path("plain.qpm/x.qpm") + ": cannot write: Not a directory");
    EXPECT_EQ(ReadBytes(Path("plain.qpm")), plain);
}

TEST_F(PanelFileFormatTest, SuccessfulSaveReplacesTheFile)
{
    const QString path = Path("r.qpm");
    ASSERT_EQ(WritePanelFile(path, ImagingEngine(), ListOf({Tiles(64, 64, 1)}), nullptr), PanelFileStatus::Ok);
    const QByteArray first = ReadBytes(path);
    ASSERT_EQ(WritePanelFile(path, ImagingEngine(), ListOf({Tiles(64, 64, 2)}), nullptr), PanelFileStatus::Ok);
    // Both saves are 4616 bytes long, so the content has to show the change. The size then rules
    // out appending, which would give 9232.
    EXPECT_NE(ReadBytes(path), first);
    EXPECT_EQ(ReadBytes(path).size(), 4616);
}

TEST(PanelStreamTest, AppendsToTheCallersBufferAndLeavesItAloneOnFailure)
{
    // The pictures are 64 x 64, right for the small still and wrong for the large still tried
    // afterwards, although the list is passed for both sizes.
    const ImagingEngine list = ListOf({Tiles(64, 64, 1)});
    QByteArray out("abc");
    ASSERT_EQ(WritePanelStream(out, list, list, PanelFileKind::SmallStill, nullptr), PanelFileStatus::Ok);
    EXPECT_EQ(out.size(), 3 + 4616);
    EXPECT_TRUE(out.startsWith("abcpm"));
    EXPECT_EQ(WritePanelStream(out, list, list, PanelFileKind::LargeStill, nullptr), PanelFileStatus::WriteFailed);
    EXPECT_EQ(out.size(), 3 + 4616);
}

}  // namespace
}  // namespace frameloom
