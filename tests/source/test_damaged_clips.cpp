// Clips that are cut short or change their frame size: a frame that does not
// decode is never shown as another, the source list learns where a cut clip
// ends, and a block stays within its memory budget whatever size the frames
// turn out to have.

#include "source/movie_frames.h"
#include "source/source_list.h"
#include "support/source_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace frameloom {
namespace {

using fixtures::ReadClipFrameIndex;

class DamagedClips : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // A copy of file keeping the given share of its bytes.
    QString CutCopy(const QString& file, const char* name, double share) const
    {
        const QString cut = Path(name);
        QFile::remove(cut);
        EXPECT_TRUE(QFile::copy(file, cut));
        EXPECT_TRUE(fixtures::TruncateFile(cut, qint64(QFile(file).size() * share)));
        return cut;
    }
    QTemporaryDir dir_;
};

TEST_F(DamagedClips, CutMjpegShowsNoFrameInPlaceOfAnother)
{
    const QString cut = CutCopy(fixtures::SharedClip(fixtures::ClipCodec::Mjpeg), "cut.avi", 0.6);
    SourceList list;
    list.InsertAfter(cut, 100);
    ASSERT_EQ(list.TotalFrames(), fixtures::kSharedClipFrames) << "the header's length";

    int lastDecoded = -1;
    for (int g = 0; g < 200; ++g) {
        const ImagingEngine* cache = list.SelectFrame(g);
        ASSERT_NE(cache, nullptr);
        if (cache->HasBitmap()) {
            ASSERT_EQ(lastDecoded, g - 1) << "a frame decoded after the cut: " << g;
            ASSERT_EQ(ReadClipFrameIndex(cache->Bitmap()), g);
            lastDecoded = g;
        }
        EXPECT_EQ(list.FrameDecoded(g), cache->HasBitmap()) << g;
    }
    // 60 % of the bytes hold about 60 % of the frames.
    EXPECT_GT(lastDecoded, 150);
    EXPECT_LT(lastDecoded, 190);
    SourceItem& item = *list.Current();
    EXPECT_EQ(item.UsableFrames, lastDecoded + 1) << "known after the first block that ran into the end";

    // Blocks past the end are not decoded again.
    const std::int64_t decodedBefore = item.Movie->Counts().decoded;
    for (int g : {200, 250, 299}) {
        EXPECT_FALSE(list.FrameDecoded(g)) << g;
        EXPECT_FALSE(list.SelectFrame(g)->HasBitmap()) << g;
    }
    EXPECT_EQ(list.Current()->Movie->Counts().decoded, decodedBefore);
    EXPECT_EQ(ReadClipFrameIndex(list.SelectFrame(lastDecoded)->Bitmap()), lastDecoded);
}

TEST_F(DamagedClips, CutMp4HandsEachFrameItselfOrMissing)
{
    const QString whole = Path("whole.mp4");
    ASSERT_TRUE(fixtures::WriteClipWithFfmpeg(
        whole, 60, 25, 160, 96,
        {"-c:v", "libx264", "-preset", "veryfast", "-bf", "3", "-g", "12", "-crf", "12", "-movflags", "+faststart"}));
    const QString cut = CutCopy(whole, "cut.mp4", 0.5);
    OpenedMovie movie = OpenMovie(cut);
    ASSERT_EQ(movie.status, DecodeStatus::Ok) << "the index comes first, so the cut clip opens";
    ASSERT_EQ(movie.reader->Format().frameCount, 60);

    struct Receiver final : FrameReceiver {
        QImage Buffer(int, QSize size) override { return QImage(size, QImage::Format_RGB888); }
        bool Take(int index, const QImage& picture) override
        {
            EXPECT_EQ(ReadClipFrameIndex(picture), index);
            taken.insert(index);
            return true;
        }
        bool Missing(int index) override
        {
            missing.insert(index);
            return true;
        }
        std::set<int> taken, missing;
    } receiver;
    std::vector<int> all(60);
    for (int i = 0; i < 60; ++i)
        all[size_t(i)] = i;
    EXPECT_EQ(movie.reader->Read(all, receiver), DecodeStatus::Damaged);
    EXPECT_EQ(receiver.taken.size() + receiver.missing.size(), 60u);
    ASSERT_FALSE(receiver.missing.empty());
    ASSERT_FALSE(receiver.taken.empty());
    // What the cut left is the clip's beginning, each frame itself; after
    // the cut nothing.
    EXPECT_EQ(*receiver.taken.rbegin() + 1, *receiver.missing.begin());
    EXPECT_EQ(int(receiver.missing.size()), 60 - *receiver.missing.begin());
}

TEST_F(DamagedClips, FrameCutInTheMiddleOfItsPacketIsMissing)
{
    // Half of a 30-frame MJPEG clip ends inside the packet of frame 7; that
    // frame would decode with the lower part of an earlier frame's picture.
    const QString clip = Path("short.avi");
    ASSERT_TRUE(fixtures::WriteClip(clip, fixtures::ClipCodec::Mjpeg, 30, 15, 160, 96));
    ASSERT_TRUE(fixtures::TruncateFile(clip, QFile(clip).size() / 2));
    OpenedMovie movie = OpenMovie(clip);
    ASSERT_EQ(movie.status, DecodeStatus::Ok);
    struct Receiver final : FrameReceiver {
        QImage Buffer(int, QSize size) override { return QImage(size, QImage::Format_RGB888); }
        bool Take(int index, const QImage& picture) override
        {
            EXPECT_EQ(ReadClipFrameIndex(picture), index);
            ++taken;
            return true;
        }
        bool Missing(int) override { return true; }
        int taken = 0;
    } receiver;
    // Twice: the second read starts again from the first frame.
    for (int round = 0; round < 2; ++round) {
        receiver.taken = 0;
        EXPECT_EQ(movie.reader->Read({0, 2, 5, 6, 7, 8, 9, 29}, receiver), DecodeStatus::Damaged);
        EXPECT_EQ(receiver.taken, 4) << "frames 0, 2, 5 and 6 lie before the cut";
    }
}

TEST_F(DamagedClips, BlockIsSizedByEveryDecodedFrame)
{
    // Frame 0 is 64 × 48 (the size the stream header gives); the others are
    // 256 × 256 but frame 14, the last of its block, which is 512 × 512. The
    // budget holds five and a half of the 256 × 256 frames.
    std::vector<QImage> pictures{fixtures::ClipFrame(0, 64, 48)};
    for (int i = 1; i <= 20; ++i)
        pictures.push_back(i == 14 ? fixtures::ClipFrame(i, 512, 512) : fixtures::ClipFrame(i, 256, 256));
    const QString clip = Path("growing.avi");
    ASSERT_TRUE(fixtures::WriteJpegAvi(clip, pictures, 15));
    const qint64 largeBytes = qint64(256) * 3 * 256;
    const qint64 budget = 5 * largeBytes + largeBytes / 2;

    SourceList list(budget);
    list.InsertAfter(clip, 100);
    ASSERT_EQ(list.TotalFrames(), 21);
    for (int g : {0, 1, 7, 20, 3, 12, 14, 11}) {
        const ImagingEngine* cache = list.SelectFrame(g);
        ASSERT_TRUE(cache->HasBitmap()) << g;
        EXPECT_EQ(ReadClipFrameIndex(cache->Bitmap()), g);
        EXPECT_EQ(cache->Bitmap().size(), g == 0 ? QSize(64, 48) : g == 14 ? QSize(512, 512) : QSize(256, 256));
        qint64 held = 0;
        for (int i = 0; i < cache->BitmapListCount(); ++i)
            held += cache->BitmapListItem(i).sizeInBytes();
        EXPECT_LE(held, budget) << "block around " << g;
        EXPECT_LE(list.Current()->BlockFrames, 5);
        EXPECT_EQ(list.Current()->CacheBase % list.Current()->BlockFrames, 0);
    }
}

TEST_F(DamagedClips, BlockReusesThePicturesOfTheBlockBefore)
{
    SourceList list;
    list.InsertAfter(fixtures::SharedClip(fixtures::ClipCodec::Mpeg4), 100);
    const uchar* first = list.SelectFrame(0)->Bitmap().constBits();
    std::set<const uchar*> before;
    for (int i = 0; i < list.Current()->Cache.BitmapListCount(); ++i)
        before.insert(list.Current()->Cache.BitmapListItem(i).constBits());
    ASSERT_TRUE(before.count(first));
    list.SelectFrame(150);
    int reused = 0;
    for (int i = 0; i < list.Current()->Cache.BitmapListCount(); ++i)
        reused += before.count(list.Current()->Cache.BitmapListItem(i).constBits()) ? 1 : 0;
    EXPECT_EQ(reused, 100) << "every frame written into a picture of the block before";
    EXPECT_EQ(ReadClipFrameIndex(list.SelectFrame(150)->Bitmap()), 150);
}

}  // namespace
}  // namespace frameloom
