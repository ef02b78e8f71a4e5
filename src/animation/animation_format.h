#pragma once

// The animation files a panel animation can be shared as.

#include <QString>

#include <optional>

namespace frameloom {

enum class AnimationFormat {
    Gif,   // keeps the palette exactly (one 256-colour palette)
    Apng,  // lossless
    Webp,  // lossless
    Mp4,   // H.264, for messaging apps; lossy
};

// The format named by the file name's extension (.gif .apng .webp .mp4,
// compared without case); nullopt for any other.
std::optional<AnimationFormat> AnimationFormatFromFileName(const QString& fileName);

// The extension of format, with the dot (".gif").
const char* AnimationExtension(AnimationFormat format);

// Words for messages ("animated GIF").
const char* AnimationDescription(AnimationFormat format);

}  // namespace frameloom
