// Reading: damaged and hostile files give a clear result, keep what could be
// read where the format says so, and never read past the end.

#include "panelfile/panel_file_reader.h"
#include "panelfile/panel_file_writer.h"

#include "support/panel_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace frameloom {
namespace {

using test::ListOf;
using test::ReadBytes;
using test::U32At;
using test::WriteBytes;

// Feeds intact, broken and cut panel files to the reader and checks the status, the number of
// pictures in each engine and the error text. Stored bad files are driven by a table of these
// cases. The other tests use a fixture that first writes good files with the panel writer, then
// change chosen bytes in a copy and read that back. The byte offsets rest on one layout: a 4-byte
// header, a 512-byte palette, then the picture records.
struct BadFileCase {
    const char* name;
    PanelFileStatus result;
    int largePictures;
    int smallPictures;
};

TEST(PanelFileReaderTest, BadFilesGiveTheirExpectedOutcome)
{
    // An Ok row may still have zero pictures, because a run that stops early is not a failed read.
    // A ReadFailed row may still have one: two of the pair rows leave the large picture in its
    // engine, so a caller can't take a failed read to mean empty engines.
    const BadFileCase cases[] = {
        {"panelfile-chunk-length-past-end.qpa", PanelFileStatus::Ok, 1, 0},
        {"panelfile-count-65535-one-picture.qpb", PanelFileStatus::Ok, 0, 1},
        {"panelfile-raw-record-cut-short.qpm", PanelFileStatus::Ok, 0, 0},
        {"panelfile-palette-cut-short.qpa", PanelFileStatus::Ok, 0, 0},
        {"panelfile-deflate-garbage.qpl", PanelFileStatus::Ok, 0, 0},
        {"panelfile-extra-image-data.qpl", PanelFileStatus::Ok, 0, 0},
        {"panelfile-too-little-image-data.qpl", PanelFileStatus::Ok, 0, 0},
        {"panelfile-chunk-type-ihdr.qpl", PanelFileStatus::Ok, 0, 0},
        {"panelfile-uppercase-code.qpa", PanelFileStatus::ReadFailed, 0, 0},
        {"panelfile-code-with-zero-byte.qpa", PanelFileStatus::ReadFailed, 0, 0},
        {"panelfile-header-cut-short.qpl", PanelFileStatus::ReadFailed, 0, 0},
        {"panelfile-pair-small-crc.qpw", PanelFileStatus::ReadFailed, 1, 0},
        {"panelfile-pair-missing-small.qpw", PanelFileStatus::ReadFailed, 1, 0},
        {"panelfile-pair-small-sized-large.qpw", PanelFileStatus::ReadFailed, 0, 0},
    };
    for (const BadFileCase& c : cases) {
        const QString path = QStringLiteral(FRAMELOOM_TEST_DATA "/bad/") + c.name;
        ASSERT_TRUE(QFile::exists(path)) << c.name;
        // New engines for each case, so the counts below come from this file alone.
        ImagingEngine large;
        ImagingEngine small;
        QString reason;
        EXPECT_EQ(ReadPanelFile(path, large, small, &reason), c.result) << c.name;
        EXPECT_EQ(large.BitmapListCount(), c.largePictures) << c.name;
        EXPECT_EQ(small.BitmapListCount(), c.smallPictures) << c.name;
        if (c.result != PanelFileStatus::Ok) {
            EXPECT_TRUE(reason.contains(c.name)) << c.name << ": " << reason.toStdString();
        } else {
            // A run that stopped early says why.
            const PanelFileContents contents = ReadPanelContents(path);
            // Must stop the test on failure, since the next lines index runs[0].
            ASSERT_EQ(contents.runs.size(), 1u) << c.name;
            EXPECT_FALSE(contents.runs[0].complete) << c.name;
            EXPECT_FALSE(contents.runs[0].error.isEmpty()) << c.name;
        }
    }
}

// Each test gets its own fixture object, so the three good files are written afresh into a
// separate temporary directory.
class PanelFileReaderFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<QImage> large;
        for (unsigned i = 0; i < 3; ++i)
            large.push_back(test::PhotoLikePicture(256, 64, i));
        ASSERT_EQ(WritePanelFile(Path("three.qpa"), ListOf(large), ImagingEngine(), nullptr), PanelFileStatus::Ok);
        ASSERT_EQ(
            WritePanelFile(Path("pair.qpw"), ListOf({large[0]}), ListOf({test::PhotoLikePicture(64, 64, 9)}), nullptr),
            PanelFileStatus::Ok);
        std::vector<QImage> small(2, test::StripedPicture(64, 64, 1));
        ASSERT_EQ(WritePanelFile(Path("two.qpb"), ImagingEngine(), ListOf(small), nullptr), PanelFileStatus::Ok);
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // Offset of the record of picture index in the run starting at offset 4.
    static qsizetype ChunkAt(const QByteArray& bytes, int index)
    {
        // Skips the header and the run's palette, giving 516 for index 0. Each step then adds the
        // stored data length plus 12: 4 bytes of length, 4 of type and 4 of checksum. A record
        // with 1000 data bytes moves the offset from 516 to 1528. This holds only for chunk
        // records, not for the fixed-size ones in two.qpb.
        qsizetype at = 4 + 512;
        for (int i = 0; i < index; ++i)
            at += 12 + qsizetype(U32At(bytes, at));
        return at;
    }

    QTemporaryDir dir_;
};

TEST_F(PanelFileReaderFilesTest, DamagedThirdPictureLoadsTheFirstTwoAndSucceeds)
{
    QByteArray bytes = ReadBytes(Path("three.qpa"));
    const qsizetype third = ChunkAt(bytes, 2);
    // Past the length and type (8 bytes) and the data lies the first checksum byte. The XOR below
    // is sure to change it, while the lengths stay valid, so the first two records are still
    // found.
    const qsizetype crc = third + 8 + qsizetype(U32At(bytes, third));
    bytes[crc] = char(bytes[crc] ^ 0x40);
    ASSERT_TRUE(WriteBytes(Path("damaged.qpa"), bytes));

    ImagingEngine large;
    ImagingEngine small;
    EXPECT_EQ(ReadPanelFile(Path("damaged.qpa"), large, small), PanelFileStatus::Ok);
    EXPECT_EQ(large.BitmapListCount(), 2);
    EXPECT_EQ(small.BitmapListCount(), 0);
}

TEST_F(PanelFileReaderFilesTest, DamagedSmallPictureOfAPairFails)
{
    QByteArray bytes = ReadBytes(Path("pair.qpw"));
    // The large run has one record, so index 1 lands just behind it, where the small run's own
    // palette starts. Adding 512 skips that palette; no second header comes between.
    const qsizetype smallRecord = ChunkAt(bytes, 1) + 512;
    // Offset 20 is past the 8 bytes of length and type, so the flipped bit is in the picture data
    // and the stored checksum no longer matches.
    bytes[smallRecord + 20] = char(bytes[smallRecord + 20] ^ 0x01);
    ASSERT_TRUE(WriteBytes(Path("damaged.qpw"), bytes));

    ImagingEngine large;
    ImagingEngine small;
    QString reason;
    EXPECT_EQ(ReadPanelFile(Path("damaged.qpw"), large, small, &reason), PanelFileStatus::ReadFailed);
    EXPECT_TRUE(reason.contains("small picture")) << reason.toStdString();
    EXPECT_EQ(small.BitmapListCount(), 0);
}

TEST_F(PanelFileReaderFilesTest, CountFieldIsUsedAsStored)
{
    QByteArray bytes = ReadBytes(Path("two.qpb"));
    // Pins the layout that the fixed offsets below depend on: two records of 4100 bytes, each 64 x
    // 64 = 4096 pixels plus 4 more bytes.
    ASSERT_EQ(bytes.size(), 516 + 2 * 4100);

    QByteArray zero = bytes;
    // The count is stored high byte first at offsets 2 and 3. For two pictures the high byte is
    // already 0, so this makes the count 0 while both records remain in the file.
    zero[3] = 0;
    ASSERT_TRUE(WriteBytes(Path("zero.qpb"), zero));
    QByteArray still = bytes;
    still[1] = 'm';  // a small still whose count says 2
    ASSERT_TRUE(WriteBytes(Path("two.qpm"), still));
    QByteArray cut = bytes.left(bytes.size() - 1);  // second record one byte short
    ASSERT_TRUE(WriteBytes(Path("cut.qpb"), cut));
    QByteArray markers = bytes;
    // Changes the first and last byte of the first record, 516 and 4615. Both pictures must still
    // load, so neither value may decide whether a record is accepted.
    markers[516] = 'x';
    markers[516 + 4099] = 'y';
    ASSERT_TRUE(WriteBytes(Path("markers.qpb"), markers));
    // The explicit length keeps the two zero count bytes, which would otherwise end the string.
    // The file stops after the header, with no palette.
    ASSERT_TRUE(WriteBytes(Path("empty.qpa"), QByteArray("pa\0\0", 4)));

    struct Case {
        const char* name;
        int pictures;
    };
    for (const Case& c :
         {Case{"zero.qpb", 0}, Case{"two.qpm", 2}, Case{"cut.qpb", 1}, Case{"markers.qpb", 2}, Case{"empty.qpa", 0}}) {
        ImagingEngine large;
        ImagingEngine small;
        EXPECT_EQ(ReadPanelFile(Path(c.name), large, small), PanelFileStatus::Ok) << c.name;
        // The sum lets one table serve both large and small kinds.
        EXPECT_EQ(large.BitmapListCount() + small.BitmapListCount(), c.pictures) << c.name;
    }
    const PanelFileContents empty = ReadPanelContents(Path("empty.qpa"));
    ASSERT_EQ(empty.runs.size(), 1u);
    // With a count of 0, a missing palette doesn't make the run incomplete.
    EXPECT_FALSE(empty.runs[0].paletteRead);
    EXPECT_TRUE(empty.runs[0].complete);
}

// Random damage anywhere in good files never crashes the reader or yields
// more pictures than the kind's runs can hold.
TEST_F(PanelFileReaderFilesTest, RandomlyDamagedFilesAreReadSafely)
{
    // The fixed seed makes a failure repeatable. One sequence runs through all three files, so
    // adding or reordering names changes the damage done to later ones.
    std::mt19937 random(2024);
    for (const char* name : {"three.qpa", "pair.qpw", "two.qpb"}) {
        const QByteArray good = ReadBytes(Path(name));
        for (int round = 0; round < 60; ++round) {
            QByteArray bytes = good;
            const int flips = 1 + int(random() % 4);
            for (int f = 0; f < flips; ++f) {
                const qsizetype at = qsizetype(random() % std::uint32_t(bytes.size()));
                // The new byte may equal the old one, so a round can leave the file intact; that
                // is why Ok is accepted below.
                bytes[at] = char(random() % 256);
            }
            // Rounds 0, 5, 10 and so on are also cut, to anything from 0 bytes to one less than
            // the full size.
            if (round % 5 == 0)
                bytes.truncate(qsizetype(random() % std::uint32_t(bytes.size())));
            const QString path = Path(QString("mutated-%1").arg(name));
            ASSERT_TRUE(WriteBytes(path, bytes));
            ImagingEngine large;
            ImagingEngine small;
            const PanelFileStatus result = ReadPanelFile(path, large, small);
            EXPECT_TRUE(result == PanelFileStatus::Ok || result == PanelFileStatus::ReadFailed);
            // A chunk record takes at least 12 bytes, even without data, which bounds how many fit
            // after the first 516. The floor of 2 covers short files: 100 bytes would give -34.
            const qint64 maxPictures = std::max<qint64>(2, (bytes.size() - 516) / 12);
            EXPECT_LE(large.BitmapListCount() + small.BitmapListCount(), maxPictures) << name;
        }
    }
}

TEST_F(PanelFileReaderFilesTest, UnreadableFilesFail)
{
    ImagingEngine large;
    ImagingEngine small;
    QString reason;
    EXPECT_EQ(ReadPanelFile(Path("missing.qpa"), large, small, &reason), PanelFileStatus::ReadFailed);
    EXPECT_TRUE(reason.contains("missing.qpa"));
    // A directory exists but can't be read as a file, so it must fail as a missing path does.
    EXPECT_EQ(ReadPanelFile(dir_.path(), large, small), PanelFileStatus::ReadFailed);
}

TEST_F(PanelFileReaderFilesTest, PictureCountReadsOffsetTwo)
{
    ASSERT_TRUE(WriteBytes(Path("short"), QByteArray("pa\x01", 3)));
    // The count is unsigned and high byte first: 0xFF 0xFE gives 65534. The code "zz" shows that
    // the kind is not checked here.
    ASSERT_TRUE(WriteBytes(Path("big"), QByteArray("zz\xFF\xFE", 4)));
    EXPECT_EQ(ReadPictureCount(Path("three.qpa")), 3);
    // A pair's count covers both sizes, one large and one small.
    EXPECT_EQ(ReadPictureCount(Path("pair.qpw")), 2);
    EXPECT_EQ(ReadPictureCount(Path("big")), 65534);
    // Three bytes hold only half the count field. The result is 0, as for a missing file, so 0
    // alone doesn't tell a caller that the file exists or is empty.
    EXPECT_EQ(ReadPictureCount(Path("short")), 0);
    EXPECT_EQ(ReadPictureCount(Path("missing")), 0);
}

}  // namespace
}  // namespace frameloom
