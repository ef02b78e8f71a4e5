// A file over its size limit at zlib's default level is deflated harder
// (level 9, then Zopfli) before it is refused; every effort writes a standard
// zlib stream of filter-type-0 rows that reads back to the same pixels.

#include "engine/task_progress.h"
#include "panelfile/chunk_codec.h"
#include "panelfile/device_color.h"
#include "panelfile/panel_file_reader.h"
#include "panelfile/panel_file_writer.h"
#include "support/panel_test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <limits>
#include <optional>
#include <random>

namespace frameloom {
namespace {

using test::ListOf;

class RecordingReporter : public SizeLimitReporter {
public:
    void ReportSizeLimit(PanelFileKind, qint64 fileSize, qint64) override
    {
        ++calls;
        lastSize = fileSize;
    }
    int calls = 0;
    qint64 lastSize = 0;
};

enum : int {
    kWidth = kLargeFrameWidth,
    kHeight = kLargeFrameHeight,
    kPixels = kWidth * kHeight,
    // A large still is the header, one palette block and one chunk record.
    kStillOverhead = 4 + 512 + kChunkRecordOverhead,
};

// Index i of the picture's colours: distinct colours the unit shows exactly,
// so unification keeps them and numbers them in order of first appearance.
QRgb IndexColour(int i)
{
    return qRgb((i & 7) << 5, ((i >> 3) & 7) << 5, (i >> 6) << 5);
}

// Indices renumbered in order of first appearance, as unification numbers
// the colours; returns the filtered rows the writer deflates.
std::vector<std::uint8_t> FilteredRows(std::vector<int>& indices)
{
    std::vector<int> renumber(256, -1);
    int next = 0;
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < kHeight; ++y) {
        rows.push_back(0);
        for (int x = 0; x < kWidth; ++x) {
            int& v = indices[size_t(y * kWidth + x)];
            if (renumber[size_t(v)] < 0)
                renumber[size_t(v)] = next++;
            v = renumber[size_t(v)];
            rows.push_back(std::uint8_t(v));
        }
    }
    return rows;
}

qint64 StillSizeAt(const std::vector<std::uint8_t>& rows, int level)
{
    uLongf size = compressBound(uLong(rows.size()));
    std::vector<Bytef> out(size);
    EXPECT_EQ(compress2(out.data(), &size, rows.data(), uLong(rows.size()), level), Z_OK);
    return qint64(size) + kStillOverhead;
}

QImage PictureOf(const std::vector<int>& indices)
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB888);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            picture.setPixel(x, y, IndexColour(indices[size_t(y * kWidth + x)]));
    return picture;
}

// Segments that start with one marker and go on with random colours; some
// repeat an early segment. The marker's hash chain is longer than zlib's
// default level follows, so only level 9 finds some of the repeats. The
// pixels from `noiseFrom` on are random, which sets the size.
std::vector<int> MarkedSegments(unsigned seed, int noiseFrom)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> colour(4, kPictureColourCount - 1);
    std::uniform_real_distribution<double> chance(0, 1);
    std::vector<std::vector<int>> segments;
    std::vector<int> indices;
    while (int(indices.size()) < kPixels) {
        const int i = int(segments.size());
        std::vector<int> segment;
        if (i >= 200 && chance(random) < 0.3) {
            segment = segments[size_t(std::uniform_int_distribution<int>(0, i - 151)(random))];
        } else {
            segment = {1, 2, 3};
            for (int k = 0; k < 13; ++k)
                segment.push_back(colour(random));
        }
        indices.insert(indices.end(), segment.begin(), segment.end());
        segments.push_back(std::move(segment));
    }
    indices.resize(kPixels);
    for (int p = std::max(0, noiseFrom); p < kPixels; ++p)
        indices[size_t(p)] = colour(random);
    return indices;
}

// A picture whose still is over the limit at the default level and within
// it at level 9, found by moving the random tail a pixel at a time over the
// point where the default level crosses the limit.
std::optional<QImage> OverAtDefaultFitsAtNine()
{
    for (unsigned seed = 1; seed <= 8; ++seed) {
        for (int noiseFrom = kPixels; noiseFrom > 0; noiseFrom -= 64) {
            std::vector<int> coarse = MarkedSegments(seed, noiseFrom);
            if (StillSizeAt(FilteredRows(coarse), Z_DEFAULT_COMPRESSION) <= kStillSizeLimit)
                continue;
            for (int fine = noiseFrom; fine < noiseFrom + 64 && fine <= kPixels; ++fine) {
                std::vector<int> indices = MarkedSegments(seed, fine);
                const std::vector<std::uint8_t> rows = FilteredRows(indices);
                if (StillSizeAt(rows, Z_DEFAULT_COMPRESSION) > kStillSizeLimit
                    && StillSizeAt(rows, Z_BEST_COMPRESSION) <= kStillSizeLimit)
                    return PictureOf(indices);
            }
            break;  // crossed without a gap; next seed
        }
    }
    return std::nullopt;
}

TEST(SizeFitting, StillOverTheLimitAtDefaultIsWrittenAtLevelNineAndReadsBack)
{
    const std::optional<QImage> picture = OverAtDefaultFitsAtNine();
    ASSERT_TRUE(picture.has_value()) << "no picture between the two levels";

    QTemporaryDir dir;
    const QString path = dir.filePath("fits.qpl");
    RecordingReporter reporter;
    QString reason;
    ASSERT_EQ(WritePanelFile(path, ListOf({*picture}), ImagingEngine(), &reporter, &reason), PanelFileStatus::Ok)
        << reason.toStdString();
    EXPECT_EQ(reporter.calls, 0);
    EXPECT_LE(QFileInfo(path).size(), kStillSizeLimit);

    ImagingEngine large;
    ImagingEngine small;
    ASSERT_EQ(ReadPanelFile(path, large, small), PanelFileStatus::Ok);
    ASSERT_EQ(large.BitmapListCount(), 1);
    const QImage back = large.BitmapListItem(0).convertToFormat(QImage::Format_RGB888);
    ASSERT_EQ(back.size(), picture->size());
    for (int y = 0; y < kHeight; ++y)
        ASSERT_EQ(std::memcmp(back.constScanLine(y), picture->constScanLine(y), size_t(kWidth) * 3), 0) << "row " << y;
}

TEST(SizeFitting, StillThatFitsNowhereIsRefusedWithTheWarningAndNoFile)
{
    // Random indices over all 235 colours do not compress at any effort.
    std::mt19937 random(99);
    std::uniform_int_distribution<int> colour(0, kPictureColourCount - 1);
    std::vector<int> indices(kPixels);
    for (int& v : indices)
        v = colour(random);
    QTemporaryDir dir;
    const QString path = dir.filePath("noise.qpl");
    RecordingReporter reporter;
    EXPECT_EQ(WritePanelFile(path, ListOf({PictureOf(indices)}), ImagingEngine(), &reporter),
              PanelFileStatus::WriteFailed);
    EXPECT_EQ(reporter.calls, 1);
    EXPECT_GT(reporter.lastSize, kStillSizeLimit);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(SizeFitting, EveryEffortWritesAStandardRecordOfTheSamePixels)
{
    std::vector<int> indices = MarkedSegments(3, kPixels / 2);
    const std::vector<std::uint8_t> filtered = FilteredRows(indices);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kHeight; ++y)
        pixels.insert(pixels.end(), filtered.begin() + y * (kWidth + 1) + 1, filtered.begin() + (y + 1) * (kWidth + 1));
    const IndexedRows rows{kWidth, kHeight, pixels.data(), kWidth};
    ChannelPalette colours{};
    for (int i = 0; i < kDevicePaletteSize; ++i)
        colours[size_t(i)] = FromEngineColour(IndexColour(i));

    qint64 previous = std::numeric_limits<qint64>::max();
    for (DeflateEffort effort : {DeflateEffort::Default, DeflateEffort::Maximum, DeflateEffort::Zopfli}) {
        SCOPED_TRACE(int(effort));
        QByteArray record;
        ASSERT_TRUE(EncodeChunkPicture(rows, record, effort));
        // The data is a zlib stream that inflates to exactly the filtered rows.
        const std::uint32_t length = test::U32At(record, 0);
        ASSERT_EQ(qint64(length) + kChunkRecordOverhead, record.size());
        std::vector<Bytef> inflated(filtered.size() + 16);
        uLongf inflatedSize = uLongf(inflated.size());
        ASSERT_EQ(
            uncompress(inflated.data(), &inflatedSize, reinterpret_cast<const Bytef*>(record.constData() + 8), length),
            Z_OK);
        ASSERT_EQ(inflatedSize, filtered.size());
        EXPECT_TRUE(std::equal(filtered.begin(), filtered.end(), inflated.begin()));
        // libpng reads it too (checksum, type and size included).
        QBuffer buffer(&record);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        ByteReader reader(buffer);
        const std::optional<QImage> decoded = DecodeChunkIndices(reader, kWidth, kHeight, colours);
        ASSERT_TRUE(decoded.has_value());
        for (int y = 0; y < kHeight; ++y)
            ASSERT_EQ(std::memcmp(decoded->constScanLine(y), rows.Row(y), size_t(kWidth)), 0);
        EXPECT_LE(record.size(), previous);
        previous = record.size();
    }
}

// ---- fitting with Zopfli, and when not to try --------------------------------

// Records what the writer reports and stops it at a chosen call.
class RecordingProgress : public TaskProgress {
public:
    explicit RecordingProgress(std::int64_t stopAt = -1) : stopAt_(stopAt) {}
    bool Continue(std::int64_t done, std::int64_t total) override
    {
        calls.push_back({done, total});
        return stopAt_ < 0 || std::int64_t(calls.size()) < stopAt_;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;

private:
    std::int64_t stopAt_;
};

// Filtered rows as the writer deflates them: the picture's indices after
// unification are the order of first appearance, as FilteredRows numbers.
IndexedRows RowsOf(const std::vector<std::uint8_t>& filtered, std::vector<std::uint8_t>& pixels)
{
    pixels.clear();
    for (int y = 0; y < kHeight; ++y)
        pixels.insert(pixels.end(), filtered.begin() + y * (kWidth + 1) + 1, filtered.begin() + (y + 1) * (kWidth + 1));
    return IndexedRows{kWidth, kHeight, pixels.data(), kWidth};
}

qint64 StillSizeWithZopfli(const std::vector<std::uint8_t>& filtered)
{
    std::vector<std::uint8_t> pixels;
    QByteArray record;
    EXPECT_TRUE(EncodeChunkPicture(RowsOf(filtered, pixels), record, DeflateEffort::Zopfli));
    return record.size() + 4 + 512;
}

// A picture whose still is over the limit at level 9 and within it with
// Zopfli: the noisy tail is moved until level 9 crosses the limit, where
// Zopfli's few per cent bring it back under.
std::optional<QImage> OverAtNineFitsWithZopfli()
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        int low = 0;         // level 9 over the limit from here on
        int high = kPixels;  // and within it here
        std::vector<int> at = MarkedSegments(seed, high);
        if (StillSizeAt(FilteredRows(at), Z_BEST_COMPRESSION) > kStillSizeLimit)
            continue;
        at = MarkedSegments(seed, low);
        if (StillSizeAt(FilteredRows(at), Z_BEST_COMPRESSION) <= kStillSizeLimit)
            continue;
        while (high - low > 1) {
            const int mid = (low + high) / 2;
            std::vector<int> indices = MarkedSegments(seed, mid);
            (StillSizeAt(FilteredRows(indices), Z_BEST_COMPRESSION) > kStillSizeLimit ? low : high) = mid;
        }
        std::vector<int> indices = MarkedSegments(seed, low);
        if (StillSizeWithZopfli(FilteredRows(indices)) <= kStillSizeLimit)
            return PictureOf(indices);
    }
    return std::nullopt;
}

TEST(SizeFitting, StillOverTheLimitAtLevelNineIsWrittenWithZopfli)
{
    const std::optional<QImage> picture = OverAtNineFitsWithZopfli();
    ASSERT_TRUE(picture.has_value()) << "no picture between level 9 and Zopfli";
    QTemporaryDir dir;
    const QString path = dir.filePath("squeezed.qpl");
    RecordingReporter reporter;
    RecordingProgress progress;
    QString reason;
    ASSERT_EQ(WritePanelFile(path, ListOf({*picture}), ImagingEngine(), &reporter, &reason, nullptr, &progress),
              PanelFileStatus::Ok)
        << reason.toStdString();
    EXPECT_EQ(reporter.calls, 0);
    EXPECT_LE(QFileInfo(path).size(), kStillSizeLimit);
    // Default, level 9, Zopfli: one record each.
    ASSERT_EQ(progress.calls.size(), 3u);
    for (std::size_t i = 0; i < progress.calls.size(); ++i) {
        EXPECT_EQ(progress.calls[i].first, std::int64_t(i + 1));
        EXPECT_LE(progress.calls[i].first, progress.calls[i].second);
    }
    ImagingEngine large;
    ImagingEngine small;
    ASSERT_EQ(ReadPanelFile(path, large, small), PanelFileStatus::Ok);
    const QImage back = large.BitmapListItem(0).convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < kHeight; ++y)
        ASSERT_EQ(std::memcmp(back.constScanLine(y), picture->constScanLine(y), size_t(kWidth) * 3), 0) << y;
}

// Frames of noise over every colour, which no deflate shrinks.
std::vector<QImage> NoiseFrames(int count)
{
    std::mt19937 random(99);
    std::uniform_int_distribution<int> colour(0, kPictureColourCount - 1);
    std::vector<QImage> frames;
    for (int f = 0; f < count; ++f) {
        std::vector<int> indices(kPixels);
        for (int& v : indices)
            v = colour(random);
        frames.push_back(PictureOf(indices));
    }
    return frames;
}

struct RefusalCase {
    int frames;
    std::size_t progressCalls;  // records encoded before the refusal
};

// 90 frames of noise are 60 % over the animation's limit at level 9: more
// than Zopfli's best gain (15 %) on the 32 records it may take could give
// back, so the file is refused after level 9, without Zopfli. 60 frames are
// 5 % over, within that bound: Zopfli has one record, whose gain (none) says
// the rest cannot do it, and the file is refused.
TEST(SizeFitting, FileZopfliCannotBringUnderIsRefusedWithoutWorkingThroughIt)
{
    for (const RefusalCase c : {RefusalCase{90, 180}, RefusalCase{60, 121}}) {
        RecordingReporter reporter;
        RecordingProgress progress;
        QByteArray out("kept");
        EXPECT_EQ(WritePanelStream(out, ListOf(NoiseFrames(c.frames)), ImagingEngine(), PanelFileKind::LargeAnimation,
                                   &reporter, nullptr, &progress),
                  PanelFileStatus::WriteFailed);
        EXPECT_EQ(reporter.calls, 1);
        EXPECT_GT(reporter.lastSize, kAnimationSizeLimit);
        EXPECT_EQ(out, QByteArray("kept"));
        EXPECT_EQ(progress.calls.size(), c.progressCalls) << c.frames << " frames";
    }
}

// A save stopped through its progress writes nothing, reports nothing and
// says it was cancelled, at any of its steps.
TEST(SizeFitting, CancelledSaveWritesNothing)
{
    const std::optional<QImage> picture = OverAtNineFitsWithZopfli();
    ASSERT_TRUE(picture.has_value());
    for (std::int64_t stopAt = 1; stopAt <= 3; ++stopAt) {
        QTemporaryDir dir;
        const QString path = dir.filePath("stopped.qpl");
        RecordingReporter reporter;
        RecordingProgress progress(stopAt);
        QString reason;
        EXPECT_EQ(WritePanelFile(path, ListOf({*picture}), ImagingEngine(), &reporter, &reason, nullptr, &progress),
                  PanelFileStatus::WriteCancelled)
            << stopAt;
        EXPECT_EQ(std::int64_t(progress.calls.size()), stopAt);
        EXPECT_EQ(reporter.calls, 0);
        EXPECT_EQ(reason, path + ": cancelled");
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// An animation's progress counts every record of each effort it runs.
TEST(SizeFitting, ProgressCountsTheRecordsOfEachEffort)
{
    std::vector<QImage> frames;
    for (int i = 0; i < 5; ++i)
        frames.push_back(test::StripedPicture(256, 64, i));
    RecordingProgress progress;
    QByteArray out;
    ASSERT_EQ(WritePanelStream(out, ListOf(frames), ImagingEngine(), PanelFileKind::LargeAnimation, nullptr, nullptr,
                               &progress),
              PanelFileStatus::Ok);
    ASSERT_EQ(progress.calls.size(), 5u) << "within the limit at the default level";
    EXPECT_EQ(progress.calls.back(), std::make_pair(std::int64_t(5), std::int64_t(5)));
}

}  // namespace
}  // namespace frameloom
