#pragma once

// Writing frames as an animation file. The encoder works on FFmpeg, which
// lives in the movie module (movie/movie_module.h) loaded on demand; the
// interface holds no FFmpeg types, so commands that write no animation never
// load it.

#include "animation/animation_format.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace frameloom {

class AnimationEncoder {
public:
    virtual ~AnimationEncoder() = default;

    // Writes frames (all of one size; even width and height for MP4), each
    // shown for frameMilliseconds (1..65535), looping forever where the
    // format loops, to the file fileName (created or truncated; the caller
    // chooses a temporary name and moves it into place). GIF takes
    // Format_Indexed8 frames with one colour table of at most 256 entries and
    // keeps it exactly; the other formats take Format_RGB32 frames. Returns
    // false with a one-line reason on any failure, also when a byte could not
    // be written.
    virtual bool Write(const QString& fileName, const std::vector<QImage>& frames, int frameMilliseconds,
                       QString* reason) = 0;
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
