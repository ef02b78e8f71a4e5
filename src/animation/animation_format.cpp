/*
 * Maps animation formats to file extensions and message words through one table, searched by name
 * suffix in one direction and by enum value in the other.
 */
#include "animation/animation_format.h"

namespace frameloom {

namespace {

struct FormatInfo {
    AnimationFormat format;
    const char* extension;
    const char* description;
};

constexpr FormatInfo kFormats[] = {
    {AnimationFormat::Gif, ".gif", "animated GIF"},
    {AnimationFormat::Apng, ".apng", "animated PNG"},
    {AnimationFormat::Webp, ".webp", "animated WebP"},
    {AnimationFormat::Mp4, ".mp4", "MP4 video"},
};

const FormatInfo& infoOf(AnimationFormat format)
{
    for (const FormatInfo& info : kFormats)
        if (info.format == format)
            return info;
    // Only a value without a table entry gets here; it is treated as GIF.
    return kFormats[0];
}

}  // namespace

std::optional<AnimationFormat> AnimationFormatFromFileName(const QString& fileName)
{
    // The dot is part of the match: "clip.GIF" gives Gif, plain "gif" gives nullopt.
    for (const FormatInfo& info : kFormats)
        if (fileName.endsWith(QLatin1String(info.extension), Qt::CaseInsensitive))
            return info.format;
    return std::nullopt;
}

const char* AnimationExtension(AnimationFormat format)
{
    return infoOf(format).extension;
}
const char* AnimationDescription(AnimationFormat format)
{
    return infoOf(format).description;
}

}  // namespace frameloom
