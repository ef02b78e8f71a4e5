#pragma once

// What FFmpeg's decoders hold for a clip's frames, counted before they take
// it and held to it while they run. Part of the movie readers (FFmpeg types).
//
// The plan, made when a clip opens from its codec and frame size: the frames
// the decoder keeps (a canvas that later frames build on, reference frames,
// one frame in flight on each decoding thread) and its other buffers of a
// frame's size, at the most threads that keep it within a share of the
// clip's budget. A clip whose decoder at one thread and the reader's own
// pictures would exceed the budget is refused before anything is taken.
//
// The counter, attached to a codec: every frame buffer the decoder asks for
// (get_buffer2) is counted while it lives, and one that would take the
// decoder's frames past their cap is refused, so a stream that needs more
// than its plan (a hostile one) fails to decode instead of taking gigabytes.

#include <atomic>
#include <cstdint>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace frameloom {

struct DecoderMemoryPlan {
    int threads = 1;
    std::int64_t frameBytes = 0;   // bytes of one frame as the decoder holds it
    std::int64_t framesBytes = 0;  // the decoder's frame buffers at most (the counter's cap)
    std::int64_t otherBytes = 0;   // its other buffers of a frame's size
    [[nodiscard]] std::int64_t DecoderBytes() const { return framesBytes + otherBytes; }
};

// The plan for decoding frames of width × height (coded, before any aspect
// correction) with the decoder for codec, at most mostThreads threads, so
// that the decoder takes at most half of budgetBytes where it can.
// extradata (may be null) and bitsPerCodedSample tell a PNG stream's pixel
// format before a frame is decoded.
DecoderMemoryPlan PlanDecoderMemory(const AVCodecParameters& codec, int mostThreads, std::int64_t budgetBytes);

// Counts the frame buffers of one codec context and its threads.
class DecoderFrameCounter : public std::enable_shared_from_this<DecoderFrameCounter> {
public:
    // Makes codec ask a new counter for its frame buffers; cap is the most
    // their bytes may come to at once. Before avcodec_open2; the caller keeps
    // the counter until the codec context is freed.
    static std::shared_ptr<DecoderFrameCounter> Attach(AVCodecContext* codec, std::int64_t capBytes);

    std::int64_t LiveBytes() const { return live_.load(); }
    // A new cap, for buffers asked for from now on (what else the clip's
    // budget holds has changed).
    void SetCap(std::int64_t capBytes) { cap_.store(capBytes); }
    // A buffer was refused since the last call (and the flag is cleared).
    bool TakeRefusal() { return refused_.exchange(false); }

    explicit DecoderFrameCounter(std::int64_t capBytes) : cap_(capBytes) {}

private:
    static int GetBuffer(AVCodecContext* codec, AVFrame* frame, int flags);
    static void Release(void* opaque, std::uint8_t* data);

    std::atomic<std::int64_t> cap_;
    std::atomic<std::int64_t> live_{0};
    std::atomic<bool> refused_{false};
};

}  // namespace frameloom
