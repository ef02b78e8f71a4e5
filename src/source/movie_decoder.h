#pragma once

// Reads the frames of an AVI clip: the header lists choose the video stream
// (smallest priority) and give its rate, scale and length; libavformat and
// libavcodec decode it, libswscale turns each frame into 24-bit RGB.
//
// Frame k is reached by seeking to the nearest key frame at or before k and
// decoding forward. Frames are numbered by their timestamps, so a stream that
// skips a frame (an empty chunk) repeats the previous picture for it, just as
// the frame count promises one picture per frame.
//
// One decoder is one open file; it is not shared between calls.

#include "source/avi_headers.h"
#include "source/decode_status.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace frameloom {

class MovieDecoder {
public:
    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Reads the headers, chooses the stream and opens its decoder. Only the
    // AVI demuxer and plain files are used, whatever the bytes claim to be.
    DecodeStatus Open(const QString& fileName);

    // Valid after a successful Open.
    int FrameCount() const;            // the chosen stream's length, >= 0
    std::uint32_t Scale() const;
    std::uint32_t Rate() const;
    int StreamIndex() const;           // index in file order
    const AviHeaders& Headers() const;

    // Decodes frames first .. first + count - 1 (0-based, clipped to the
    // frame count) and hands each to sink in order as an RGB888 picture.
    // *delivered counts the pictures handed over. Damaged when the stream
    // ends or fails before the last wanted frame; the frames handed over
    // until then stay with the caller.
    using FrameSink = std::function<void(const QImage&)>;
    DecodeStatus Read(int first, int count, const FrameSink& sink, int* delivered);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace frameloom
