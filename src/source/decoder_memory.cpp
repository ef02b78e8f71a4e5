#include "source/decoder_memory.h"

#include <algorithm>
#include <cstring>
#include <new>

extern "C" {
#include <libavutil/imgutils.h>
}

namespace frameloom {

namespace {

// What a decoder of each kind keeps, in frames of the clip's size.
struct FrameCounts {
    int perThread = 1;        // frames each decoding thread has in flight
    int kept = 1;             // frames kept across threads (a canvas, the last frame out)
    bool references = false;  // plus the reference frames of an inter codec
    int otherPerThread = 0;   // other buffers of a frame's size, each thread
    int otherKept = 0;        // and once
    int mostThreads = 0;      // the most decoding threads that are safe (0: any)
};

// Reference frames an inter codec keeps: up to 16 frames, but never more
// than the largest decoded picture buffer a level of H.264 or HEVC allows
// (about 320 MB at 8 bits); a stream that needs more is stopped by the counter.
constexpr std::int64_t kMostReferenceBytes = 384LL << 20;
constexpr int kMostReferenceFrames = 16;

FrameCounts CountsOf(AVCodecID codec)
{
    FrameCounts counts;
    switch (codec) {
    case AV_CODEC_ID_GIF:
        // The canvas, a copy of it while a frame handed out still holds it,
        // and the canvas kept for "restore to previous".
        counts.perThread = 0;
        counts.kept = 2;
        counts.otherKept = 1;
        return counts;
    case AV_CODEC_ID_APNG:
        // Each thread blends onto a background of its own; the last and the
        // previous canvas are kept. One thread only: with frame threads, a
        // frame whose data does not inflate leaves the next frame's thread
        // waiting for it forever (FFmpeg 5.1; ffmpeg itself hangs on such a
        // file), and a frame builds on the one before anyway.
        counts.perThread = 1;
        counts.kept = 2;
        counts.otherPerThread = 1;
        counts.mostThreads = 1;
        return counts;
    case AV_CODEC_ID_PNG:
        // Each frame stands alone (its descriptor does not say so: the
        // decoder is shared with APNG).
        return counts;
    default:
        break;
    }
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec);
    counts.references = !descriptor || !(descriptor->props & AV_CODEC_PROP_INTRA_ONLY);
    return counts;
}

// Bytes per pixel of a PNG stream from its header (IHDR in the extradata of
// an APNG), or 0 when it is not there.
int PngBytesPerPixel(const AVCodecParameters& codec)
{
    if (!codec.extradata || codec.extradata_size < 8)
        return 0;
    const auto* data = codec.extradata;
    for (int i = 0; i + 4 + 10 <= codec.extradata_size; ++i) {
        if (std::memcmp(data + i, "IHDR", 4) != 0)
            continue;
        const int depth = data[i + 4 + 8];
        const int colourType = data[i + 4 + 9];
        int channels = 1;
        switch (colourType) {
        case 2:
            channels = 3;
            break;
        case 4:
            channels = 2;
            break;
        case 6:
            channels = 4;
            break;
        default:
            break;
        }
        return std::max(1, channels * (depth > 8 ? 2 : 1));
    }
    return 0;
}

std::int64_t FrameBytesOf(const AVCodecParameters& codec)
{
    const std::int64_t pixels = std::int64_t(codec.width) * std::abs(codec.height);
    if (codec.format >= 0) {
        const int bytes =
            av_image_get_buffer_size(AVPixelFormat(codec.format), codec.width, std::abs(codec.height), 64);
        if (bytes > 0)
            return bytes;
    }
    int perPixel = 0;
    if (codec.codec_id == AV_CODEC_ID_PNG || codec.codec_id == AV_CODEC_ID_APNG)
        perPixel = PngBytesPerPixel(codec);
    if (perPixel == 0 && codec.bits_per_coded_sample > 0)
        perPixel = (codec.bits_per_coded_sample + 7) / 8;
    if (codec.codec_id == AV_CODEC_ID_GIF)
        perPixel = 4;  // the canvas is 32-bit whatever the palette
    if (perPixel == 0)
        perPixel = 4;
    return pixels * perPixel;
}

struct CountedBuffer {
    AVBufferRef* original;
    std::shared_ptr<DecoderFrameCounter> counter;
    std::int64_t bytes;
};

}  // namespace

DecoderMemoryPlan PlanDecoderMemory(const AVCodecParameters& codec, int mostThreads, std::int64_t budgetBytes)
{
    DecoderMemoryPlan plan;
    plan.frameBytes = FrameBytesOf(codec);
    const FrameCounts counts = CountsOf(codec.codec_id);
    const std::int64_t frame = plan.frameBytes;
    const std::int64_t references =
        counts.references ? std::min(kMostReferenceFrames * frame, std::max(frame, kMostReferenceBytes)) : 0;
    const auto framesAt = [&](int threads) { return frame * (counts.perThread * threads + counts.kept) + references; };
    const auto otherAt = [&](int threads) { return frame * (counts.otherPerThread * threads + counts.otherKept); };
    plan.threads = std::max(1, counts.mostThreads > 0 ? std::min(mostThreads, counts.mostThreads) : mostThreads);
    // Huge frames get fewer threads, each of which would hold frames of its
    // own: the decoder keeps to half the budget where it can, the rest is
    // for the pictures made of its frames.
    while (plan.threads > 1 && framesAt(plan.threads) + otherAt(plan.threads) > budgetBytes / 2)
        --plan.threads;
    plan.framesBytes = framesAt(plan.threads);
    plan.otherBytes = otherAt(plan.threads);
    return plan;
}

std::shared_ptr<DecoderFrameCounter> DecoderFrameCounter::Attach(AVCodecContext* codec, std::int64_t capBytes)
{
    auto counter = std::make_shared<DecoderFrameCounter>(capBytes);
    // The context keeps a plain pointer (its owner keeps the counter until the
    // context is freed); every counted buffer keeps the counter itself, so it
    // outlives the last of them.
    codec->opaque = counter.get();
    codec->get_buffer2 = &DecoderFrameCounter::GetBuffer;
    return counter;
}

int DecoderFrameCounter::GetBuffer(AVCodecContext* codec, AVFrame* frame, int flags)
{
    const std::shared_ptr<DecoderFrameCounter> counter =
        static_cast<DecoderFrameCounter*>(codec->opaque)->shared_from_this();
    const int got = avcodec_default_get_buffer2(codec, frame, flags);
    if (got < 0)
        return got;
    std::int64_t bytes = 0;
    for (AVBufferRef* buffer : frame->buf)
        if (buffer)
            bytes += std::int64_t(buffer->size);
    for (int i = 0; i < frame->nb_extended_buf; ++i)
        bytes += std::int64_t(frame->extended_buf[i]->size);
    if (counter->live_.fetch_add(bytes) + bytes > counter->cap_.load()) {
        counter->live_.fetch_sub(bytes);
        counter->refused_.store(true);
        av_frame_unref(frame);
        return AVERROR(ENOMEM);
    }
    // The first buffer is wrapped: when the last reference to the frame's
    // memory goes, the bytes are given back to the count.
    auto* counted = new (std::nothrow) CountedBuffer{frame->buf[0], counter, bytes};
    AVBufferRef* wrapped =
        counted ? av_buffer_create(frame->buf[0]->data, frame->buf[0]->size, &DecoderFrameCounter::Release, counted, 0)
                : nullptr;
    if (!wrapped) {
        delete counted;
        counter->live_.fetch_sub(bytes);
        av_frame_unref(frame);
        return AVERROR(ENOMEM);
    }
    frame->buf[0] = wrapped;
    return 0;
}

void DecoderFrameCounter::Release(void* opaque, std::uint8_t*)
{
    auto* counted = static_cast<CountedBuffer*>(opaque);
    av_buffer_unref(&counted->original);
    counted->counter->live_.fetch_sub(counted->bytes);
    delete counted;
}

}  // namespace frameloom
