// Decoding one 100-frame block of a 640 × 480 clip, as the source list does
// when the viewer crosses a block boundary. The block starts in the middle of
// the clip, so the decoder seeks to a key frame and decodes forward.

#include "source/file_extension.h"
#include "source/movie_readers.h"
#include "source/picture_loader.h"
#include "source/source_list.h"
#include "support/source_fixtures.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace frameloom {
namespace {

enum : int { kWidth = 640, kHeight = 480, kFrames = 300, kFps = 15, kKeyInterval = 12 };

const QString& BenchClip(fixtures::ClipCodec codec)
{
    static QTemporaryDir dir;
    static QString files[2];
    QString& file = files[codec == fixtures::ClipCodec::Mjpeg ? 0 : 1];
    if (file.isEmpty()) {
        file = dir.filePath(codec == fixtures::ClipCodec::Mjpeg ? "mjpeg.avi" : "mpeg4.avi");
        fixtures::WriteClip(file, codec, kFrames, kFps, kWidth, kHeight, kKeyInterval);
    }
    return file;
}

void DecodeBlock(benchmark::State& state, fixtures::ClipCodec codec)
{
    const QString& clip = BenchClip(codec);
    for (auto _ : state) {
        ImagingEngine cache;
        // Block 100..199 (1-based first frame 101).
        const int read = LoadPicture(cache, clip, SourceList::kBlockFrames + 1, SourceList::kBlockFrames);
        if (read != SourceList::kBlockFrames) {
            state.SkipWithError("block not decoded");
            break;
        }
        benchmark::DoNotOptimize(cache.BitmapListItem(99).constBits());
    }
    state.SetItemsProcessed(state.iterations() * SourceList::kBlockFrames);
}

void BM_BlockMjpeg640x480(benchmark::State& state)
{
    DecodeBlock(state, fixtures::ClipCodec::Mjpeg);
}
void BM_BlockMpeg4_640x480(benchmark::State& state)
{
    DecodeBlock(state, fixtures::ClipCodec::Mpeg4);
}

// The first block of the clip named by FRAMELOOM_BENCH_CLIP, to set beside
// `ffmpeg -benchmark -i CLIP -frames:v 100 -f null -` on the same frames.
void BM_BlockFromFile(benchmark::State& state)
{
    const char* clip = std::getenv("FRAMELOOM_BENCH_CLIP");
    if (!clip || !*clip) {
        state.SkipWithError("FRAMELOOM_BENCH_CLIP not set");
        return;
    }
    const QString file = QString::fromLocal8Bit(clip);
    for (auto _ : state) {
        ImagingEngine cache;
        const int read = LoadPicture(cache, file, 1, SourceList::kBlockFrames);
        if (read != SourceList::kBlockFrames) {
            state.SkipWithError("block not decoded (clip shorter than a block?)");
            break;
        }
        benchmark::DoNotOptimize(cache.BitmapListItem(99).constBits());
    }
    state.SetItemsProcessed(state.iterations() * SourceList::kBlockFrames);
}

// Frames 0 .. 99 of FRAMELOOM_BENCH_CLIP from a freshly opened reader on one
// decoding thread, into 100 pictures kept from the run before (the source
// list's steady state): beside `ffmpeg -threads 1 -i CLIP -frames:v 100 -f
// rawvideo -pix_fmt rgb24 -y /dev/null`. Arg: decoding threads (0 auto).
class KeptPictures final : public FrameReceiver {
public:
    QImage Buffer(int index, QSize size) override
    {
        QImage& p = pictures_[size_t(index) % pictures_.size()];
        if (p.size() != size)
            p = QImage(size, QImage::Format_RGB888);
        return std::exchange(p, QImage());
    }
    bool Take(int index, const QImage& picture) override
    {
        pictures_[size_t(index) % pictures_.size()] = picture;
        return true;
    }
    bool Missing(int) override { return false; }

private:
    std::vector<QImage> pictures_ = std::vector<QImage>(SourceList::kBlockFrames);
};

void BM_ReaderBlockFromFile(benchmark::State& state)
{
    const char* clip = std::getenv("FRAMELOOM_BENCH_CLIP");
    if (!clip || !*clip) {
        state.SkipWithError("FRAMELOOM_BENCH_CLIP not set");
        return;
    }
    const QString file = QString::fromLocal8Bit(clip);
    std::vector<int> frames(SourceList::kBlockFrames);
    for (int i = 0; i < SourceList::kBlockFrames; ++i)
        frames[size_t(i)] = i;
    KeptPictures pictures;
    for (auto _ : state) {
        std::unique_ptr<MovieReader> reader = NewMovieReader(*MovieKindOf(file));
        if (reader)
            reader->SetThreads(int(state.range(0)));
        if (!reader || reader->Open(file, *MovieKindOf(file)) != DecodeStatus::Ok
            || reader->Read(frames, pictures) != DecodeStatus::Ok) {
            state.SkipWithError("block not decoded");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * SourceList::kBlockFrames);
}

// The source list crossing between blocks 0 and 1 of FRAMELOOM_BENCH_CLIP,
// as the viewer does: a seek and a block each time, into the block's pictures.
void BM_ListBlockFromFile(benchmark::State& state)
{
    const char* clip = std::getenv("FRAMELOOM_BENCH_CLIP");
    if (!clip || !*clip) {
        state.SkipWithError("FRAMELOOM_BENCH_CLIP not set");
        return;
    }
    SourceList list;
    list.InsertAfter(QString::fromLocal8Bit(clip), 100);
    if (list.TotalFrames() < 2 * SourceList::kBlockFrames) {
        state.SkipWithError("the clip needs 200 frames");
        return;
    }
    int block = 0;
    for (auto _ : state) {
        block = 1 - block;
        if (!list.FrameDecoded(block * SourceList::kBlockFrames + 50)) {
            state.SkipWithError("block not decoded");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * SourceList::kBlockFrames);
}

BENCHMARK(BM_ReaderBlockFromFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListBlockFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlockMjpeg640x480)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlockMpeg4_640x480)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlockFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace frameloom

BENCHMARK_MAIN();
