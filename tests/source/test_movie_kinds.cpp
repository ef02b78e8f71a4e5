// Clips of every kind, made at test time by the ffmpeg program with each
// frame's number drawn into its pixels: frame n is frame n whatever order
// the frames are asked in, through the module as the program loads it.

#include "source/file_extension.h"
#include "source/movie_frames.h"
#include "source/movie_readers.h"
#include "source/picture_loader.h"
#include "source/source_list.h"
#include "support/source_fixtures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <map>

namespace frameloom {
namespace {

using fixtures::ReadClipFrameIndex;

enum : int { kFrames = 130, kFps = 25, kWidth = 160, kHeight = 96 };

struct Kind {
    const char* name;
    const char* file;  // its extension picks the container
    QStringList arguments;
    int keyInterval;  // 0: an animation, decoded from its first frame
};

// The encoders the issue names, with long groups of pictures and B-frames
// where the codec has them, so that frames must be found by their
// presentation time.
const Kind kKinds[] = {
    {"h264_mp4",
     "clip.mp4",
     {"-c:v", "libx264", "-preset", "veryfast", "-bf", "3", "-g", "48", "-crf", "12", "-pix_fmt", "yuv420p"},
     48},
    {"h264_mkv",
     "clip.MKV",
     {"-c:v", "libx264", "-preset", "veryfast", "-bf", "3", "-g", "48", "-crf", "12", "-pix_fmt", "yuv420p"},
     48},
    {"vp9_webm",
     "clip.webm",
     {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-g", "48", "-crf", "20", "-b:v", "0"},
     48},
    {"gif", "clip.gif", {"-c:v", "gif"}, 0},
    {"apng", "clip.apng", {"-c:v", "apng", "-f", "apng"}, 0},
    {"webp", "clip.webp", {"-c:v", "libwebp_anim", "-lossless", "1", "-loop", "0"}, 0},
};

void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

// One clip of each kind per test process: the encoders take a while.
const QString& ClipOf(const Kind& kind)
{
    static QTemporaryDir dir;
    static std::map<std::string, QString> clips;
    QString& clip = clips[kind.name];
    if (clip.isEmpty()) {
        const QString path = dir.filePath(QString::fromLatin1(kind.name) + "_" + QString::fromLatin1(kind.file));
        clip = fixtures::WriteClipWithFfmpeg(path, kFrames, kFps, kWidth, kHeight, kind.arguments)
                   ? path
                   : QStringLiteral("/nonexistent/clip");
    }
    return clip;
}

// Collects what a read hands over.
class Collected final : public FrameReceiver {
public:
    QImage Buffer(int, QSize size) override { return QImage(size, QImage::Format_RGB888); }
    bool Take(int index, const QImage& picture) override
    {
        order.push_back(index);
        indexes.push_back(ReadClipFrameIndex(picture));
        return true;
    }
    bool Missing(int index) override
    {
        order.push_back(index);
        indexes.push_back(-2);
        return true;
    }
    std::vector<int> order;
    std::vector<int> indexes;
};

std::vector<int> Read(MovieReader& reader, const std::vector<int>& frames)
{
    Collected got;
    reader.Read(frames, got);
    EXPECT_EQ(got.order, frames);
    return got.indexes;
}

class MovieKinds : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        clip_ = ClipOf(GetParam());
        ASSERT_TRUE(QFile::exists(clip_)) << "ffmpeg could not write the clip";
        OpenedMovie movie = OpenMovie(clip_);
        ASSERT_EQ(movie.status, DecodeStatus::Ok);
        reader_ = std::move(movie.reader);
    }
    QString clip_;
    std::unique_ptr<MovieReader> reader_;
};

TEST_P(MovieKinds, CountsFramesAndKnowsTheRateAndSize)
{
    const MovieFormat& f = reader_->Format();
    EXPECT_EQ(f.frameCount, kFrames);
    EXPECT_EQ(f.frameSize, QSize(kWidth, kHeight));
    ASSERT_GT(f.rate, 0u);
    EXPECT_EQ(qint64(f.scale) * kFps, qint64(f.rate)) << f.scale << "/" << f.rate;
    EXPECT_EQ(CountFrames(clip_), kFrames);
    EXPECT_TRUE(IsMovieExtension(FileExtension(clip_)));
}

TEST_P(MovieKinds, FrameNIsFrameNAfterSeeksInEveryDirection)
{
    // Forward through a block boundary, back to the start, far ahead, back by
    // one, just after a key frame, and the last frame twice.
    const std::vector<std::vector<int>> reads = {{0, 1, 2}, {98, 99, 100, 101}, {3},  {129}, {64}, {63}, {47, 48, 49},
                                                 {0},       {128, 129},         {96}, {129}};
    for (const std::vector<int>& frames : reads)
        EXPECT_EQ(Read(*reader_, frames), frames);

    // A sparse plan in one read, as the generator makes one.
    const std::vector<int> sparse = {5, 17, 18, 60, 61, 110, 129};
    EXPECT_EQ(Read(*reader_, sparse), sparse);
    std::vector<int> all(kFrames);
    for (int i = 0; i < kFrames; ++i)
        all[size_t(i)] = i;
    EXPECT_EQ(Read(*reader_, all), all);
}

// Matroska and WebM read their index only when first asked to seek: frame
// 110 costs the group of pictures from key frame 96, not the clip.
TEST_P(MovieKinds, OneFrameCostsOneSeekAndOneConversion)
{
    EXPECT_EQ(Read(*reader_, {110}), std::vector<int>{110});
    const MovieReadCounts counts = reader_->Counts();
    EXPECT_EQ(counts.converted, 1);
    const int interval = GetParam().keyInterval;
    if (interval > 0) {
        EXPECT_EQ(counts.seeks, 1);
        EXPECT_LE(counts.decoded, 110 - 110 / interval * interval + 2) << "from the key frame to frame 111";
    } else {
        EXPECT_LE(counts.decoded, 112) << "an animation from its first frame";
    }
}

// Frame 47 is the last frame before the key frame 48. MP4 indexes key frames
// by decode time, which B-frames put before their presentation time: taken
// for presentation times, the index would place frame 47 after key frame 48,
// and the read would seek back to frame 0 and decode it all again.
TEST_P(MovieKinds, ReadingOnToTheFrameBeforeAKeyFrameDecodesEachFrameOnce)
{
    EXPECT_EQ(Read(*reader_, {30, 47}), (std::vector<int>{30, 47}));
    EXPECT_LE(reader_->Counts().decoded, 49) << "frames 0 .. 48, each once";
    EXPECT_EQ(reader_->Counts().seeks, 0);
}

// The same reads do the same work with one decoding thread or several.
TEST_P(MovieKinds, WorkIsTheSameWithAnyNumberOfThreads)
{
    const std::vector<std::vector<int>> reads = {{20, 38, 50, 95, 120}, {3}, {100, 104, 129}, {50}, {47, 48, 110}};
    std::vector<MovieReadCounts> counts;
    for (int threads : {1, 2, 3, 8}) {
        std::unique_ptr<MovieReader> reader = NewMovieReader(*MovieKindOf(clip_));
        ASSERT_TRUE(reader);
        reader->SetThreads(threads);
        ASSERT_EQ(reader->Open(clip_, *MovieKindOf(clip_)), DecodeStatus::Ok);
        for (const std::vector<int>& frames : reads)
            EXPECT_EQ(Read(*reader, frames), frames) << threads << " threads";
        counts.push_back(reader->Counts());
    }
    for (size_t i = 1; i < counts.size(); ++i) {
        EXPECT_EQ(counts[i].decoded, counts[0].decoded) << i;
        EXPECT_EQ(counts[i].seeks, counts[0].seeks) << i;
        EXPECT_EQ(counts[i].converted, counts[0].converted) << i;
    }
}

TEST_P(MovieKinds, OutsideTheClipIsMissing)
{
    Collected got;
    EXPECT_EQ(reader_->Read({-1, kFrames}, got), DecodeStatus::Damaged);
    EXPECT_EQ(got.indexes, (std::vector<int>{-2, -2}));
}

TEST_P(MovieKinds, SourceListStepsThroughBlocksAndTheFirstFramePreviews)
{
    SourceList list;
    list.InsertAfter(clip_, 100);
    ASSERT_EQ(list.TotalFrames(), kFrames);
    for (int g : {0, 99, 100, 129, 42})
        EXPECT_EQ(ReadClipFrameIndex(list.SelectFrame(g)->Bitmap()), g) << g;
    EXPECT_TRUE(list.FrameDecoded(7));
    EXPECT_EQ(list.Current()->Cache.BitmapDelay(0), 1000 / kFps);
    EXPECT_EQ(ReadClipFrameIndex(FirstMovieFrame(clip_)), 0);

    ImagingEngine target;
    ASSERT_EQ(LoadPicture(target, clip_, 120, 100), 11) << "frames 120 .. 130";
    EXPECT_EQ(ReadClipFrameIndex(target.BitmapListItem(10)), 129);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MovieKinds, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

class MovieShapes : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

TEST_F(MovieShapes, PhoneRotationIsTurnedAsAPlayerTurnsIt)
{
    const QString clip = Path("phone.mp4");
    ASSERT_TRUE(
        fixtures::WriteClipWithFfmpeg(clip, 12, kFps, kWidth, kHeight,
                                      {"-c:v", "libx264", "-bf", "2", "-g", "6", "-crf", "10", "-pix_fmt", "yuv420p"}));
    ASSERT_TRUE(fixtures::SetMp4Rotation(clip, 1));
    // Tagged as turned 90° clockwise: shown upright, taller than wide. Frame
    // 6's bits (0110000000 from the left) read back only when turned the
    // right way: turned the wrong way they read 384.
    ImagingEngine target;
    ASSERT_EQ(LoadPicture(target, clip, 7, 1), 1);
    const QImage frame = target.BitmapListItem(0);
    ASSERT_EQ(frame.size(), QSize(kHeight, kWidth));
    EXPECT_EQ(ReadClipFrameIndex(frame.transformed(QTransform().rotate(-90))), 6);
}

TEST_F(MovieShapes, NonSquarePixelsAndOddSizesComeOutAsShown)
{
    // Each chroma layout the planes are widened in, and colours that only
    // libswscale converts (limited-range BT.709) after the widening.
    const struct {
        const char* name;
        QStringList arguments;
    } wideKinds[] = {
        {"anamorphic.mkv", {"-c:v", "libx264", "-crf", "10", "-pix_fmt", "yuv420p", "-vf", "setsar=2/1"}},
        {"wide422.mkv", {"-c:v", "libx264", "-crf", "10", "-pix_fmt", "yuv422p", "-vf", "setsar=2/1"}},
        {"wide444.mkv", {"-c:v", "libx264", "-crf", "10", "-pix_fmt", "yuv444p", "-vf", "setsar=2/1"}},
        {"widejpeg.avi", {"-c:v", "mjpeg", "-q:v", "2", "-pix_fmt", "yuvj422p", "-vf", "setsar=2/1"}},
        {"wide709.mkv",
         {"-c:v", "libx264", "-crf", "10", "-pix_fmt", "yuv420p", "-colorspace", "bt709", "-color_range", "tv", "-vf",
          "setsar=2/1"}},
    };
    for (const auto& kind : wideKinds) {
        SCOPED_TRACE(kind.name);
        const QString wide = Path(kind.name);
        ASSERT_TRUE(fixtures::WriteClipWithFfmpeg(wide, 6, kFps, kWidth, kHeight, kind.arguments));
        const QImage frame = FirstMovieFrame(wide);
        EXPECT_EQ(frame.size(), QSize(2 * kWidth, kHeight)) << "pixels twice as wide as high";
        EXPECT_EQ(ReadClipFrameIndex(frame), 0);
    }

    const QString odd = Path("odd.webm");
    ASSERT_TRUE(fixtures::WriteClipWithFfmpeg(
        odd, 6, kFps, 161, 97, {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-crf", "10", "-b:v", "0"}));
    ImagingEngine target;
    ASSERT_EQ(LoadPicture(target, odd, 5, 1), 1);
    EXPECT_EQ(target.BitmapListItem(0).size(), QSize(161, 97));
    EXPECT_EQ(ReadClipFrameIndex(target.BitmapListItem(0)), 4);
}

TEST_F(MovieShapes, VariableRateIsTakenAtTheAverageRate)
{
    // Ten frames 0.12 s apart, then ten 0.28 s apart (timestamps in 1/100 s):
    // frame n is the frame on screen at n times the mean frame period.
    const auto start = [](int k) { return k < 10 ? k * 0.12 : 1.2 + (k - 10) * 0.28; };
    const QString clip = Path("vfr.mkv");
    ASSERT_TRUE(fixtures::WriteClipWithFfmpeg(clip, 20, 100, kWidth, kHeight,
                                              {"-vf", "setpts='if(lt(N,10),N*0.12,1.2+(N-10)*0.28)/TB'", "-fps_mode",
                                               "passthrough", "-c:v", "libx264", "-bf", "0", "-crf", "10", "-pix_fmt",
                                               "yuv420p"}));
    OpenedMovie movie = OpenMovie(clip);
    ASSERT_EQ(movie.status, DecodeStatus::Ok);
    const MovieFormat& f = movie.reader->Format();
    ASSERT_EQ(f.frameCount, 20);
    ASSERT_GT(f.rate, 0u);
    const double period = double(f.scale) / f.rate;
    // The clip's span (to the end of its last frame, 0.01 s at the input
    // rate) over its frames.
    EXPECT_NEAR(period, (start(19) + 0.01) / 20, 0.002);
    std::vector<int> all(20);
    std::vector<int> expected(20);
    for (int n = 0; n < 20; ++n) {
        all[size_t(n)] = n;
        // The latest frame starting before the middle of slot n.
        int shown = 0;
        for (int k = 0; k < 20; ++k)
            if (start(k) < (n + 0.5) * period)
                shown = k;
        expected[size_t(n)] = shown;
    }
    EXPECT_EQ(Read(*movie.reader, all), expected);
}

// A clip whose frame times do not rise steadily in the order its frames are
// shown (every tenth packet's time moved back by almost two frames, as clips
// of variable rate put together from bursts have them): FFmpeg decodes every
// frame, and so must the reader. Each frame shows its own picture, and a
// frame whose time went back behind the frame before it gives way to that one.
TEST_F(MovieShapes, FramesWhoseTimesGoBackAreStillDecoded)
{
    const QString steady = Path("steady.mp4");
    ASSERT_TRUE(fixtures::WriteClipWithFfmpeg(steady, 60, kFps, kWidth, kHeight,
                                              {"-c:v", "libx264", "-bf", "2", "-g", "30", "-crf", "10", "-pix_fmt",
                                               "yuv420p", "-video_track_timescale", "90000"}));
    const QString clip = Path("jittered.mp4");
    QProcess remux;
    remux.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-i", steady, "-c", "copy", "-bsf:v",
                                           "setts=pts=PTS+if(eq(mod(N\\,10)\\,2)\\,-7000\\,0)", clip});
    ASSERT_TRUE(remux.waitForFinished(60000) && remux.exitCode() == 0) << remux.readAllStandardError().constData();
    // The frames whose time went back, in the order ffprobe shows them.
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-select_streams", "v:0", "-show_entries", "frame=pts", "-of", "csv=p=0", clip});
    ASSERT_TRUE(probe.waitForFinished(60000) && probe.exitCode() == 0);
    std::vector<int> expected;
    qint64 last = -1;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const qint64 pts = line.trimmed().toLongLong();
        const int n = int(expected.size());
        expected.push_back(pts < last ? n - 1 : n);
        last = std::max(last, pts);
    }
    ASSERT_EQ(expected.size(), 60u);
    std::vector<int> all(60);
    for (int n = 0; n < 60; ++n)
        all[size_t(n)] = n;
    ASSERT_NE(expected, all) << "some times must go back";

    OpenedMovie movie = OpenMovie(clip);
    ASSERT_EQ(movie.status, DecodeStatus::Ok);
    ASSERT_EQ(movie.reader->Format().frameCount, 60);
    EXPECT_EQ(Read(*movie.reader, all), expected);
    // Far frames reached by seeks, every third.
    OpenedMovie again = OpenMovie(clip);
    std::vector<int> some, someExpected;
    for (int n = 1; n < 60; n += 3) {
        some.push_back(n);
        someExpected.push_back(expected[size_t(n)]);
    }
    EXPECT_EQ(Read(*again.reader, some), someExpected);
}

TEST_F(MovieShapes, StillsNeverLoadTheModuleButClipsDo)
{
    // In this process clips were opened already; the still path itself
    // never asks for a reader (checked in a fresh process by the CLI test).
    EXPECT_EQ(MovieKindOf(QStringLiteral("a.JPG")), std::nullopt);
    EXPECT_EQ(MovieKindOf(QStringLiteral("a.Mp4")), MovieKind::Mp4);
    EXPECT_EQ(MovieKindOf(QStringLiteral("a.APNG")), MovieKind::Apng);
    EXPECT_EQ(MovieKindOf(QStringLiteral("a.png")), std::nullopt) << "a .png stays a still";
    EXPECT_EQ(MovieExtensions().front(), QStringLiteral(".avi"));
    EXPECT_EQ(MovieExtensions().size(), 9);
}

}  // namespace
}  // namespace frameloom
