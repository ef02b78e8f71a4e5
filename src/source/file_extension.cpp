/*
 * Derives a file's kind from its name alone, without opening it. One table feeds both the list of
 * clip extensions and the lookup of a container kind, so the two cannot disagree.
 */
#include "source/file_extension.h"

namespace frameloom {

QString FileExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "clip.old.GIF" gives ".gif".
    if (dot < 0)
        return {};
    return name.mid(dot).toLower();
}

namespace {

struct MovieExtension {
    const char* extension;
    MovieKind kind;
};

constexpr MovieExtension kMovieExtensions[] = {
    {".avi", MovieKind::Avi}, {".mp4", MovieKind::Mp4},      {".m4v", MovieKind::Mp4},
    {".mov", MovieKind::Mp4}, {".mkv", MovieKind::Matroska}, {".webm", MovieKind::Matroska},
    {".gif", MovieKind::Gif}, {".apng", MovieKind::Apng},    {".webp", MovieKind::Webp},
};

}  // namespace

const QStringList& MovieExtensions()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QStringList extensions = [] {
        QStringList list;
        for (const MovieExtension& e : kMovieExtensions)
            list << QString::fromLatin1(e.extension);
        return list;
    }();
    return extensions;
}

bool IsMovieExtension(const QString& extension)
{
    // An exact match: ".mp4" is found, ".MP4" and "mp4" are not.
    return MovieExtensions().contains(extension);
}

std::optional<MovieKind> MovieKindOf(const QString& fileName)
{
    const QString extension = FileExtension(fileName);
    for (const MovieExtension& e : kMovieExtensions)
        if (extension == QLatin1String(e.extension))
            return e.kind;
    return std::nullopt;
}

}  // namespace frameloom
