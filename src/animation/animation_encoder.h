#pragma once

// Writing frames as an animation file. The encoder works on FFmpeg, which
// lives in the movie module (movie/movie_module.h) loaded on demand; the
// interface holds no FFmpeg types, so commands that write no animation never
// load it.

#include "animation/animation_format.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace frameloom {

class AnimationEncoder {
public:
    virtual ~AnimationEncoder() = default;

    // Starts an animation of frames of size (even width and height for MP4),
    // each shown for frameMilliseconds (1..65535), looping forever where the
    // format loops, written into the open, empty, seekable file fd (the
    // caller's, left open; the caller moves it into place). readablePath
    // names that file for the MP4 writer, which reads it back to move its
    // index to the front. Frames then come one at a time, so the encoder
    // never holds more than the frames its format compares.
    virtual bool Begin(int fd, const QString& readablePath, QSize size, int frameMilliseconds, QString* reason) = 0;
    // One frame: GIF takes Format_Indexed8 with a colour table of at most 256
    // entries and keeps it exactly; the other formats take Format_RGB32.
    virtual bool Add(const QImage& frame, QString* reason) = 0;
    // Encodes what the encoder still holds and writes the file's end. Each of
    // the three returns false with a one-line reason on any failure, also
    // when a byte could not be written ("File too large").
    virtual bool End(QString* reason) = 0;
};

// An encoder for format from the movie module; null when the module cannot
// be loaded or holds no encoder (reason says why).
std::unique_ptr<AnimationEncoder> NewAnimationEncoder(AnimationFormat format, QString* reason);

// The module's entry point that NewAnimationEncoder looks up: it returns a new
// encoder (owned by the caller) for the AnimationFormat value given.
inline constexpr const char* kAnimationEncoderFactorySymbol = "frameloom_new_animation_encoder";
using AnimationEncoderFactory = AnimationEncoder* (*)(int format);

// The FFmpeg encoder itself, inside the module.
AnimationEncoder* NewFfmpegAnimationEncoder(AnimationFormat format);

}  // namespace frameloom
