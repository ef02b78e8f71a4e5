/*
 * Loads AVI clips through LoadPicture and checks the frame count it returns, the pictures left in
 * the engine's list and the delay between them. The codec tests run on shared encoded clips whose
 * frames carry their own number in the pixels, so a picture shows which frame it is. The hand-made
 * tests write small files with chosen streams, or damage a good file, in a temporary directory of
 * their own. LoadPicture returns 0 on failure, even when it has already put frames into the list.
 */
#include "source/avi_headers.h"
#include "source/movie_frames.h"
#include "source/picture_loader.h"
#include "support/source_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom {
namespace {

using fixtures::ClipCodec;
using fixtures::HandStream;
using fixtures::ReadClipFrameIndex;

enum : int { kClipFrames = fixtures::kSharedClipFrames };

const QString& Clip(ClipCodec codec)
{
    return fixtures::SharedClip(codec);
}

class MovieCodecs : public ::testing::TestWithParam<ClipCodec> {};

TEST_P(MovieCodecs, CountsFramesAndReadsTheTailFromAKeyFrame)
{
    const QString& clip = Clip(GetParam());
    EXPECT_EQ(CountFrames(clip), kClipFrames);
    EXPECT_EQ(CountMovieFrames(clip), kClipFrames);

    ImagingEngine tail;
    // The first frame is counted from one and the count stops at the clip's end: 100 frames are
    // asked for from frame 250, and 250 .. 300 gives 51.
    ASSERT_EQ(LoadPicture(tail, clip, 250, 100), 51);
    ASSERT_EQ(tail.BitmapListCount(), 51);
    ImagingEngine all;
    ASSERT_EQ(LoadPicture(all, clip, 1, kClipFrames), kClipFrames);
    // Item i is frame 249 + i counted from zero. Comparing it with the full read shows that
    // starting far into the clip gives the same pixels as decoding from the beginning.
    for (int i = 0; i < 51; ++i) {
        const QImage& frame = tail.BitmapListItem(i);
        EXPECT_EQ(frame.format(), QImage::Format_RGB888);
        EXPECT_EQ(ReadClipFrameIndex(frame), 249 + i) << "item " << i;
        EXPECT_EQ(frame, all.BitmapListItem(249 + i)) << "item " << i;
    }
    EXPECT_EQ(tail.BitmapDelay(0), 66) << "1 × 1000 / 15";
}

TEST_P(MovieCodecs, FirstZeroStartsAtTheFirstFrame)
{
    ImagingEngine target;
    // The picture already in the engine must give way: afterwards the list holds exactly the three
    // frames, and item 0 has the clip's size, not 5 × 5.
    target.SetBitmap(QImage(5, 5, QImage::Format_RGB888));
    ASSERT_EQ(LoadPicture(target, Clip(GetParam()), 0, 3), 3);
    ASSERT_EQ(target.BitmapListCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadClipFrameIndex(target.BitmapListItem(i)), i);
    EXPECT_EQ(target.BitmapListItem(0).size(), QSize(fixtures::kSharedClipWidth, fixtures::kSharedClipHeight));
}

INSTANTIATE_TEST_SUITE_P(Codecs, MovieCodecs, ::testing::Values(ClipCodec::Mjpeg, ClipCodec::Mpeg4));

class HandMadeMovies : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(HandMadeMovies, AudioFirstThenTheVideoWithTheSmallerPriority)
{
    const QString file = Path("three.avi");
    ASSERT_TRUE(
        fixtures::WriteHandAvi(file, {HandStream{false, 0, 1, 15, 6, Qt::black}, HandStream{true, 5, 1, 15, 4, Qt::red},
                                      HandStream{true, 2, 1, 10, 6, Qt::blue}}));
    const std::optional<AviHeaders> headers = ReadAviHeaders(file);
    ASSERT_TRUE(headers);
    ASSERT_EQ(headers->streams.size(), 3u);
    // The result indexes all streams, audio included. Stream 0 has the smallest priority but is no
    // video, so 2 wins over 5 among the other two.
    EXPECT_EQ(ChooseVideoStream(*headers), 2);

    EXPECT_EQ(CountFrames(file), 6);
    ImagingEngine target;
    ASSERT_EQ(LoadPicture(target, file, 1, 100), 6);
    EXPECT_EQ(target.BitmapListItem(5).pixel(3, 3) & 0xffffff, 0x0000ffu);
    // The delay comes from the chosen stream: 1 × 1000 / 10 is 100 ms, where the red stream would
    // give 66.
    EXPECT_EQ(target.BitmapDelay(0), 100);
}

TEST_F(HandMadeMovies, EqualPrioritiesTakeTheFirstVideo)
{
    const QString file = Path("tie.avi");
    ASSERT_TRUE(fixtures::WriteHandAvi(
        file, {HandStream{true, 1, 1, 15, 3, Qt::green}, HandStream{true, 1, 1, 15, 5, Qt::red}}));
    ImagingEngine target;
    // The streams differ in length and colour, so three green frames can come from the first one
    // alone.
    ASSERT_EQ(LoadPicture(target, file, 1, 100), 3);
    EXPECT_EQ(target.BitmapListItem(0).pixel(0, 0) & 0xffffff, 0x00ff00u);
}

TEST_F(HandMadeMovies, RateZeroLeavesThePeriodUntouched)
{
    const QString file = Path("norate.avi");
    ASSERT_TRUE(fixtures::WriteHandAvi(file, {HandStream{true, 0, 1, 0, 3, Qt::red}}));
    ImagingEngine target;
    ASSERT_EQ(LoadPicture(target, file, 1, 100), 3);
    // A rate of 0 gives no period to set, so the delay keeps the fresh engine's 0 while the frames
    // still load.
    EXPECT_EQ(target.BitmapDelay(0), 0);
}

TEST_F(HandMadeMovies, FramePeriodIsComputedIn64Bits)
{
    EXPECT_EQ(FramePeriodMs(1, 15), 66u);
    // The division drops the remainder: 1001 × 1000 / 30000 is 33.37, taken as 33.
    EXPECT_EQ(FramePeriodMs(1001, 30000), 33u);
    EXPECT_EQ(FramePeriodMs(4000000000u, 1000000u), 4000000u) << "scale × 1000 overflows 32 bits";
    EXPECT_FALSE(FramePeriodMs(1, 0));
}

TEST_F(HandMadeMovies, WithoutVideoTheEngineIsAsked)
{
    const QString file = Path("sound.avi");
    ASSERT_TRUE(fixtures::WriteHandAvi(file, {HandStream{false, 0, 1, 15, 4, Qt::black}}));
    EXPECT_EQ(CountMovieFrames(file), 0);
    ImagingEngine probe;
    // The expected count is asked of the engine itself, so the test holds whether or not the
    // engine can read a file that has sound alone.
    const int enginePages = probe.GetFileInfo(file) == kEngineOk ? probe.InfoTotalPages() : 0;
    EXPECT_EQ(CountFrames(file), enginePages);
    ImagingEngine target;
    EXPECT_EQ(LoadPicture(target, file, 1, 1), 0);
}

TEST_F(HandMadeMovies, DamagedFilesFailWithoutCrashing)
{
    const QString good = Path("good.avi");
    ASSERT_TRUE(fixtures::WriteHandAvi(good, {HandStream{true, 0, 1, 15, 40, Qt::red}}));
    const qint64 size = QFile(good).size();
    QFile::copy(good, Path("cut.avi"));
    ASSERT_TRUE(fixtures::TruncateFile(Path("cut.avi"), size / 2));

    ImagingEngine target;
    const int read = LoadPicture(target, Path("cut.avi"), 1, 100);
    EXPECT_EQ(read, 0) << "the stream stops before its promised length";
    EXPECT_GT(target.BitmapListCount(), 0) << "frames read before the cut stay";
    EXPECT_EQ(LoadPicture(target, Path("cut.avi"), 1, 3), 3) << "the intact beginning still reads";

    // Header cut in the middle of the stream list; garbage after a RIFF head.
    QFile::copy(good, Path("header.avi"));
    ASSERT_TRUE(fixtures::TruncateFile(Path("header.avi"), 100));
    QFile junk(Path("junk.avi"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The literal is split because the A of AVI would otherwise be read as one more digit of the
    // hex escape. Both sizes claim far more bytes than the file has.
    junk.write(QByteArray("RIFF\xff\xff\xff\x7f"
                          "AVI LIST\xff\xff\xff\x7fhdrl",
                          24)
               + QByteArray(500, '\xee'));
    junk.close();
    for (const QString& name : {Path("header.avi"), Path("junk.avi"), Path("missing.avi")}) {
        EXPECT_EQ(LoadPicture(target, name, 1, 1), 0) << name.toStdString();
        EXPECT_EQ(CountMovieFrames(name), 0) << name.toStdString();
    }
}

TEST_F(HandMadeMovies, FlippedBytesNeverCrash)
{
    const QString clip = Path("short.avi");
    ASSERT_TRUE(fixtures::WriteClip(clip, ClipCodec::Mpeg4, 30, 15, 64, 48, 5));
    QFile in(clip);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray good = in.readAll();
    // The seed is fixed, so a round that fails fails again with the same bytes. The unsigned
    // arithmetic wraps at 32 bits by definition.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 40; ++round) {
        QByteArray bad = good;
        for (int flip = 0; flip < 8; ++flip) {
            // Header bytes first, then anywhere.
            const std::uint32_t span =
                round < 20 ? std::min<std::uint32_t>(600, std::uint32_t(bad.size())) : std::uint32_t(bad.size());
            // The top byte of a draw becomes the value, as the low bits of such a generator repeat
            // after short periods.
            bad[qsizetype(next() % span)] = char(next() >> 24);
        }
        const QString file = Path(QString("bad%1.avi").arg(round));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bad);
        out.close();
        ImagingEngine target;
        const int read = LoadPicture(target, file, 10, 100);
        // Frames 10 .. 30 of the 30 are 21, so no damage may yield more; 0 is as good a result
        // here.
        EXPECT_LE(read, 21) << round;
        // The count itself doesn't matter; the call has to return.
        CountFrames(file);
    }
}

}  // namespace
}  // namespace frameloom
