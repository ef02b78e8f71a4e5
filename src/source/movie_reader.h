#pragma once

// The movie reader: the frames of one clip by frame number. The readers live
// in the movie module (movie/movie_module.h), which is loaded only when a
// clip is opened, so that nothing else pays for the movie libraries; this
// header is all the rest of the program sees of them.
//
// Frame n is the picture on screen at the clip's time n × period (the frame
// period of Format()): for clips of constant rate simply the n-th frame;
// for variable-rate clips the frames at the average rate, as a player at that
// rate shows them. Frames are RGB888 pictures the way a player shows them:
// rotation metadata applied, non-square pixels stretched to square ones.

#include "engine/imaging_engine.h"
#include "source/decode_status.h"
#include "source/still_budget.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

namespace frameloom {

// Clip containers, chosen by the file's extension (see MovieKindOf).
enum class MovieKind { Avi, Mp4, Matroska, Gif, Apng, Webp };

struct MovieFormat {
    int frameCount = 0;
    // Frame period scale / rate seconds; rate 0 when the clip gives none.
    std::uint32_t scale = 0;
    std::uint32_t rate = 0;
    // Size of the first frame as shown; later frames of some codecs differ.
    QSize frameSize;
};

// Takes the frames a read hands over.
class FrameReceiver {
public:
    virtual ~FrameReceiver() = default;
    // An RGB888 picture of size for frame index to be written into: a
    // recycled one of that size, or a new one. A null picture refuses the
    // frame (the receiver's memory budget); the read then stops, TooLarge.
    virtual QImage Buffer(int index, QSize size) = 0;
    // Frame index as picture (it may share its pixels with the picture of
    // an earlier index: a frame shown for longer than one period). False
    // stops the read.
    virtual bool Take(int index, const QImage& picture) = 0;
    // Frame index could not be decoded (damaged, cut off, beyond the size
    // limits). False stops the read.
    virtual bool Missing(int index) = 0;
    // Bytes of the pictures of this read that the receiver still holds (a
    // block of them): the reader keeps its decoder within the clip's budget
    // less these. 0 for a receiver that lets each picture go.
    [[nodiscard]] virtual std::int64_t HeldBytes() const { return 0; }
};

// What a reader has done since it was opened (tests and benchmarks).
struct MovieReadCounts {
    std::int64_t decoded = 0;    // frames that came out of the codec
    std::int64_t converted = 0;  // frames turned into RGB pictures
    int seeks = 0;               // jumps to a key frame (not the first open)
};

class MovieReader {
public:
    virtual ~MovieReader() = default;

    // Opens the clip; only the container of kind is tried, whatever the
    // bytes claim, and only plain files are read.
    virtual DecodeStatus Open(const QString& fileName, MovieKind kind) = 0;
    // Valid after a successful Open.
    [[nodiscard]] virtual const MovieFormat& Format() const = 0;

    // Hands every frame of frames (ascending, no repeats) to receiver, each
    // once and in order, as Take or Missing; numbers outside the clip are
    // Missing. Frames between two wanted ones are decoded only as far as the
    // codec needs them, never converted; a far one (its key frame more than
    // 8 frames past the last frame decoded) is reached by a seek to the key
    // frame at or before it, whatever the number of decoding threads. Each
    // frame is decoded at most once in a read that goes forward. Ok when
    // every frame was taken, Damaged when any was missing, TooLarge when a
    // Buffer was refused (the read stops) or the decoder was refused memory
    // that the receiver's pictures left it too little of (those frames are
    // Missing; fewer held pictures may let them decode).
    virtual DecodeStatus Read(const std::vector<int>& frames, FrameReceiver& receiver) = 0;
    // The last Read met the end of what the file holds: frames Missing after
    // the last one taken are cut off, not damaged in passing.
    [[nodiscard]] virtual bool Ended() const = 0;

    // Decoding threads for the next Open: 0 (the default) one per processor,
    // at most 8; 1 decodes on the calling thread only. Fewer for huge frames,
    // whose frames in flight on every thread would not fit the budget.
    virtual void SetThreads(int threads) = 0;
    // What the reader's decoding holds or will hold at once, after a
    // successful Open: the decoder's frames and buffers (counted while they
    // live, at least what was planned for them) and the reader's own
    // conversion scratch; the clip's block of pictures gets the rest of
    // kClipDecodeBudgetBytes.
    [[nodiscard]] virtual std::int64_t DecoderBytes() const = 0;
    // Why the last Open failed, in words ("no video stream", or the memory
    // the frames would need); empty after a success.
    [[nodiscard]] virtual QString Problem() const = 0;
    [[nodiscard]] virtual MovieReadCounts Counts() const = 0;
};

// The most memory one clip's decoding may take at once: the decoder's frames
// and buffers, the reader's conversion scratch and the source list's block
// of decoded pictures together, so that the program stays within 1 GiB of its
// idle size with everything else it holds. A clip whose decoder and one
// picture would take more is refused when it opens, before the memory is
// taken.
inline constexpr std::int64_t kClipDecodeBudgetBytes = 896LL << 20;

// The bytes of one picture a read hands over: RGB888, its rows padded to 4
// bytes as QImage keeps them.
inline std::int64_t FramePictureBytes(std::int64_t width, std::int64_t height)
{
    return (width * 3 + 3) / 4 * 4 * height;
}

// The words for a clip refused by that budget.
inline QString ClipDecodeBeyondBudget(std::int64_t width, std::int64_t height, std::int64_t bytes)
{
    return QStringLiteral("frames of %1 x %2 pixels that need %3 MiB to decode, more than the %4 MiB a clip's "
                          "frames may take")
        .arg(width)
        .arg(height)
        .arg((bytes + (1 << 20) - 1) >> 20)
        .arg(kClipDecodeBudgetBytes >> 20);
}

// The engine's picture limits, checked without calling into the engine
// (the module does not link it).
inline bool IsAcceptableFrameSize(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide
           && width * height <= kMaxPicturePixels;
}

// The words for a clip whose frames are beyond those limits.
inline QString FrameSizeBeyondLimits(std::int64_t width, std::int64_t height)
{
    return QStringLiteral("frames of ") + PictureSizeBeyondLimits(width, height);
}

// The readers' entry point in the movie module, looked up by name.
using MovieReaderFactory = MovieReader* (*)(MovieKind kind);
inline constexpr const char* kMovieReaderFactorySymbol = "frameloom_movie_new_reader";

}  // namespace frameloom
