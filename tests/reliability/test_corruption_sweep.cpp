// Valid files of every kind the program reads, cut at many offsets and with
// single bytes flipped. Each damaged copy is refused or read partially as the
// readers promise, and nothing beyond the file's end becomes pixel data; the
// sanitizer build runs the same sweep for out-of-bounds reads.
//
// Small files are cut at every byte; larger ones at a stride, so the sweep
// stays within a few seconds.

#include "reliability_support.h"

#include "panelfile/panel_file_reader.h"
#include "panelfile/panel_file_writer.h"
#include "source/picture_loader.h"
#include "support/source_fixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>

namespace frameloom {
namespace {

using reliability::ListOf;
using reliability::Pattern;
using reliability::ReadBytes;
using reliability::WriteBytes;

// These sizes feed the byte count that Check keeps against the reader: the header is charged once
// when the file gave runs, the palette once for each run that read one. The marker size is the
// slack allowed at the end of the file.
enum : int {
    kHeaderBytes = 4,
    kPaletteBytes = 512,
    kRawMarkerBytes = 2,
};

// Every offset when the file is small, else about maxSamples of them (always
// including the first and last few).
std::vector<qsizetype> Offsets(qsizetype size, qsizetype maxSamples)
{
    // The division rounds down, so a file gets fewer than twice maxSamples strides at most: 2999
    // bytes with 1500 samples still gives stride 1 and all offsets, 10000 bytes gives stride 6.
    // The floor of 1 keeps the loop moving when size is below maxSamples and the quotient is 0.
    std::vector<qsizetype> offsets;
    const qsizetype stride = std::max<qsizetype>(1, size / maxSamples);
    for (qsizetype at = 0; at < size; at += stride)
        offsets.push_back(at);
    // The stride can step over the tail, so the last eight offsets are added outright. Some may
    // then appear twice and out of order, which callers must tolerate; a file under eight bytes
    // starts at 0.
    for (qsizetype at = std::max<qsizetype>(0, size - 8); at < size; ++at)
        offsets.push_back(at);
    return offsets;
}

// The counts must be what the file really stores, because the cut test compares against them. The
// name's suffix is reused for the damaged copies.
struct PanelSample {
    const char* name;
    int largeFrames;
    int smallFrames;
};

class PanelSweep : public ::testing::TestWithParam<PanelSample> {
protected:
    void SetUp() override
    {
        const PanelSample& sample = GetParam();
        ImagingEngine large;
        ImagingEngine small;
        for (int i = 0; i < sample.largeFrames; ++i)
            large.InsertBitmapListItem(-1, Pattern(256, 64, i));
        // The offset of 5 keeps the small pictures' pattern numbers (5, 6) apart from the large
        // ones' (0 to 2).
        for (int i = 0; i < sample.smallFrames; ++i)
            small.InsertBitmapListItem(-1, Pattern(64, 64, i + 5));
        const QString path = dir_->filePath(QString::fromLatin1(sample.name));
        ASSERT_EQ(WritePanelFile(path, large, small, nullptr), PanelFileStatus::Ok);
        valid_ = ReadBytes(path);
        // A shorter file would hold no picture records, and the sweep would never cut or flip one.
        ASSERT_GT(valid_.size(), kHeaderBytes + kPaletteBytes);
        const PanelFileContents contents = ReadPanelContents(path);
        ASSERT_EQ(contents.result, PanelFileStatus::Ok);
        // The kind comes from reading the undamaged file back; the cut test chooses its rules by
        // it.
        kind_ = contents.kind;
    }

    // Reads bytes as a panel file and checks the reader's promises; returns
    // the contents for further checks.
    PanelFileContents Check(const QByteArray& bytes, const char* what, qsizetype at)
    {
        // Takes the text after the last dot, so "pair.qpw" gives "damaged.qpw". The same file is
        // overwritten on each call. The checks below are EXPECT, as gtest's ASSERT macros need a
        // function that returns void.
        const QString path =
            dir_->filePath(QStringLiteral("damaged.") + QString::fromLatin1(GetParam().name).section('.', -1));
        EXPECT_TRUE(WriteBytes(path, bytes));
        const PanelFileContents contents = ReadPanelContents(path);
        // A refusal says why; a file read gives each run that stopped early
        // its reason, and a complete run all its pictures.
        if (contents.result == PanelFileStatus::ReadFailed) {
            EXPECT_FALSE(contents.error.isEmpty()) << what << " at " << at;
        } else {
            for (const PanelRun& run : contents.runs) {
                // Together the two checks tie three facts: a run that expected 3 pictures and
                // holds 2 must be marked incomplete and must carry an error.
                EXPECT_EQ(run.complete, int(run.pictures.size()) == run.expected) << what << " at " << at;
                EXPECT_EQ(run.complete, run.error.isEmpty()) << what << " at " << at;
            }
        }
        // Adds up the bytes the reader says it consumed. With no runs nothing is charged, so an
        // empty or header-short copy passes with 0.
        qint64 used = contents.runs.empty() ? 0 : kHeaderBytes;
        for (const PanelRun& run : contents.runs) {
            if (run.paletteRead)
                used += kPaletteBytes;
            EXPECT_LE(int(run.pictures.size()), run.expected) << what << " at " << at;
            // One size per picture; otherwise the sum below would miss bytes behind some picture.
            EXPECT_EQ(run.pictures.size(), run.recordBytes.size());
            // The qint64 start value sets the type in which accumulate adds.
            used += std::accumulate(run.recordBytes.begin(), run.recordBytes.end(), qint64(0));
            for (const QImage& picture : run.pictures) {
                EXPECT_EQ(picture.width(), run.large ? 256 : 64) << what << " at " << at;
                EXPECT_EQ(picture.height(), 64);
            }
        }
        // A raw record's closing marker is skipped, not used as pixels.
        EXPECT_LE(used, bytes.size() + kRawMarkerBytes) << what << " at " << at << ": read past the end";
        return contents;
    }

    // Created while the fixture is constructed, before SetUp needs it. gtest builds a new fixture
    // for each test, so tests do not share their damaged copies.
    std::unique_ptr<QTemporaryDir> dir_ = reliability::ScratchDir();
    QByteArray valid_;
    PanelFileKind kind_ = PanelFileKind::LargeAnimation;
};

TEST_P(PanelSweep, CutAtEveryByteIsRefusedOrReadPartially)
{
    // Starts at 0, the empty file, and stops one byte short of the whole file, so each copy really
    // is damaged.
    for (qsizetype at = 0; at < valid_.size(); ++at) {
        const PanelFileContents contents = Check(valid_.left(at), "cut", at);
        int pictures = 0;
        for (const PanelRun& run : contents.runs)
            pictures += int(run.pictures.size());
        // A pair has no partial result: losing bytes anywhere refuses the whole file, whichever
        // pictures came through.
        if (kind_ == PanelFileKind::Pair) {
            ASSERT_EQ(contents.result, PanelFileStatus::ReadFailed) << "a pair cut at " << at << " is refused";
        } else {
            // The other kinds store one list, so the count is compared with that list's frames: 2
            // for the qpb sample, 3 for the qpa.
            const int stored = kind_ == PanelFileKind::SmallAnimation || kind_ == PanelFileKind::SmallStill
                                   ? GetParam().smallFrames
                                   : GetParam().largeFrames;
            ASSERT_LE(pictures, stored) << at;
            if (at < kHeaderBytes) {
                ASSERT_EQ(contents.result, PanelFileStatus::ReadFailed) << at;
            }
            // Only a raw record missing nothing but its closing marker may
            // still count as read; every other cut loses the last picture.
            if (at < valid_.size() - kRawMarkerBytes) {
                ASSERT_LT(pictures, stored) << at;
            }
        }
    }
}

TEST_P(PanelSweep, FlippedBytesNeverBreakTheReader)
{
    for (qsizetype at : Offsets(valid_.size(), 1500)) {
        // The masks invert the whole byte, its lowest bit and its highest bit. The outcome is left
        // to Check, since a flip inside pixel data can still give a readable file.
        for (const char mask : {char(0xFF), char(0x01), char(0x80)}) {
            // A new copy each time, so damage does not pile up from one flip to the next.
            QByteArray damaged = valid_;
            damaged[at] = char(damaged[at] ^ mask);
            Check(damaged, "flip", at);
        }
    }
}

TEST_P(PanelSweep, DamagedFilesGiveTwentyFourBitPicturesOrARefusal)
{
    // The full path to engine pictures on a sample of the damaged copies.
    const QString path =
        dir_->filePath(QStringLiteral("whole.") + QString::fromLatin1(GetParam().name).section('.', -1));
    for (qsizetype at : Offsets(valid_.size(), 60)) {
        QByteArray damaged = valid_;
        damaged[at] = char(damaged[at] ^ 0x5A);
        // Each offset is tried both ways, flipped there and cut there, with new engines so that no
        // pictures remain from the previous copy.
        for (const QByteArray& bytes : {damaged, valid_.left(at)}) {
            ASSERT_TRUE(WriteBytes(path, bytes));
            ImagingEngine large;
            ImagingEngine small;
            const PanelFileStatus result = ReadPanelFile(path, large, small);
            ASSERT_TRUE(result == PanelFileStatus::Ok || result == PanelFileStatus::ReadFailed);
            for (const ImagingEngine* list : {&large, &small})
                for (int i = 0; i < list->BitmapListCount(); ++i)
                    EXPECT_EQ(list->BitmapListItem(i).format(), QImage::Format_RGB888);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PanelSweep,
                         ::testing::Values(PanelSample{"anim.qpa", 3, 0}, PanelSample{"anim.qpb", 0, 2},
                                           PanelSample{"still.qpl", 1, 0}, PanelSample{"still.qpm", 0, 1},
                                           PanelSample{"pair.qpw", 1, 1}),
                         [](const auto& info) {
                             // gtest test names may not contain dots, so "anim.qpa" becomes
                             // "anim_qpa".
                             return QString::fromLatin1(info.param.name).replace('.', '_').toStdString();
                         });

// ---- source files ------------------------------------------------------

struct StillSample {
    const char* suffix;
    const char* format;
    // Passed to Offsets as maxSamples, for the flips as well as the cuts; at 4000, files under
    // 8000 bytes are covered byte by byte.
    qsizetype maxCuts;
};

class StillSweep : public ::testing::TestWithParam<StillSample> {
protected:
    void SetUp() override
    {
        original_ = fixtures::TestPattern(48, 24);
        const QString path = dir_->filePath(QStringLiteral("valid") + QString::fromLatin1(GetParam().suffix));
        ASSERT_TRUE(fixtures::WriteStill(path, original_, GetParam().format));
        valid_ = ReadBytes(path);
        ImagingEngine target;
        // Proves the undamaged file loads; without this, the refusals in the cut test could come
        // from a bad sample.
        ASSERT_EQ(LoadPicture(target, path, 1, 1), 1);
    }

    // 0 or 1; a picture when 1, of an accepted size and 24 bits.
    int Load(const QByteArray& bytes, qsizetype at)
    {
        const QString path = dir_->filePath(QStringLiteral("damaged") + QString::fromLatin1(GetParam().suffix));
        EXPECT_TRUE(WriteBytes(path, bytes));
        ImagingEngine target;
        const int result = LoadPicture(target, path, 1, 1);
        EXPECT_TRUE(result == 0 || result == 1) << at;
        if (result == 1) {
            EXPECT_EQ(target.Bitmap().format(), QImage::Format_RGB888) << at;
            EXPECT_TRUE(IsAcceptablePictureSize(target.Bitmap().width(), target.Bitmap().height())) << at;
        } else {
            // A refusal must leave nothing behind in the engine, not even a half-decoded picture.
            EXPECT_FALSE(target.HasBitmap()) << at;
        }
        return result;
    }

    std::unique_ptr<QTemporaryDir> dir_ = reliability::ScratchDir();
    QImage original_;
    QByteArray valid_;
};

TEST_P(StillSweep, CutFilesAreRefused)
{
    // Stricter than for panel files: a still has no partial result, so even a cut of the last byte
    // must give 0.
    for (qsizetype at : Offsets(valid_.size(), GetParam().maxCuts))
        EXPECT_EQ(Load(valid_.left(at), at), 0) << "cut at " << at << " of " << valid_.size();
}

TEST_P(StillSweep, FlippedBytesGiveAPictureOrARefusal)
{
    for (qsizetype at : Offsets(valid_.size(), GetParam().maxCuts)) {
        QByteArray damaged = valid_;
        damaged[at] = char(damaged[at] ^ 0xFF);
        // The return value is dropped because either outcome is allowed; Load itself checks that
        // the engine agrees with it.
        Load(damaged, at);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStill, StillSweep,
                         ::testing::Values(StillSample{".png", "PNG", 4000}, StillSample{".jpg", "JPG", 4000},
                                           StillSample{".bmp", "BMP", 800}),
                         [](const auto& info) { return std::string(info.param.format); });

// The parameter picks the clip: true for Motion JPEG from WriteClip, false for the stream from
// WriteHandAvi.
class MovieSweep : public ::testing::TestWithParam<bool> {
protected:
    enum : int { kFrames = 4, kWidth = 40, kHeight = 16 };

    void SetUp() override
    {
        const QString path = dir_->filePath(QStringLiteral("valid.avi"));
        if (GetParam()) {
            ASSERT_TRUE(fixtures::WriteClip(path, fixtures::ClipCodec::Mjpeg, kFrames, 10, kWidth, kHeight));
            width_ = kWidth;
            height_ = kHeight;
            frames_ = kFrames;
        } else {
            ASSERT_TRUE(fixtures::WriteHandAvi(path, {fixtures::HandStream{}}));
            width_ = fixtures::kHandWidth;
            height_ = fixtures::kHandHeight;
            // Taken from a default HandStream, the same value the clip was written from, so the
            // expected count follows its defaults.
            frames_ = fixtures::HandStream{}.frames;
        }
        valid_ = ReadBytes(path);
        ImagingEngine target;
        ASSERT_EQ(ReadMovieFrames(target, path, 1, frames_), frames_);
    }

    // Returns void, unlike the still sweep's Load, so ASSERT_TRUE can end it when the copy cannot
    // be written.
    void Load(const QByteArray& bytes, qsizetype at)
    {
        const QString path = dir_->filePath(QStringLiteral("damaged.avi"));
        ASSERT_TRUE(WriteBytes(path, bytes));
        // The count never promises more frames than the file could hold, one
        // to a chunk header of 8 bytes.
        const int counted = CountFrames(path);
        // A copy of 800 bytes may report at most 100 frames, and one under 8 bytes none.
        EXPECT_LE(counted, bytes.size() / 8) << at;
        ImagingEngine target;
        const int read = ReadMovieFrames(target, path, 1, frames_);
        // Reading is all or nothing: a clip that lost one frame of the requested range must report
        // 0, not the number it managed.
        EXPECT_TRUE(read == 0 || read == frames_) << at;
        EXPECT_LE(target.BitmapListCount(), frames_) << at;
        // Runs after a failed read too, so frames left in the list must still be well formed.
        for (int i = 0; i < target.BitmapListCount(); ++i) {
            EXPECT_EQ(target.BitmapListItem(i).format(), QImage::Format_RGB888);
            EXPECT_TRUE(IsAcceptablePictureSize(target.BitmapListItem(i).width(), target.BitmapListItem(i).height()));
        }
    }

    std::unique_ptr<QTemporaryDir> dir_ = reliability::ScratchDir();
    QByteArray valid_;
    int width_ = 0;
    int height_ = 0;
    int frames_ = 0;
};

TEST_P(MovieSweep, CutClipsGiveWholeFramesOrNone)
{
    for (qsizetype at : Offsets(valid_.size(), 700))
        Load(valid_.left(at), at);
}

TEST_P(MovieSweep, FlippedBytesNeverBreakTheMovieReader)
{
    for (qsizetype at : Offsets(valid_.size(), 700)) {
        QByteArray damaged = valid_;
        damaged[at] = char(damaged[at] ^ 0xFF);
        Load(damaged, at);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, MovieSweep, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mjpeg" : "Uncompressed"; });

}  // namespace
}  // namespace frameloom
