#pragma once

#include "source/movie_reader.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace frameloom {

// The part of name from its last "." on (dot included), in lower case;
// empty when the name has no dot. ".jpeg" stays ".jpeg".
QString FileExtension(const QString& name);

// The extensions of clips, dot included, in lower case: ".avi" first, then
// the other containers (".mp4" ".m4v" ".mov" ".mkv" ".webm" ".gif" ".apng"
// ".webp"). A file is a clip when its FileExtension is one of them.
const QStringList& MovieExtensions();
bool IsMovieExtension(const QString& extension);
// The container of a clip's file name; nothing for other files.
std::optional<MovieKind> MovieKindOf(const QString& fileName);

}  // namespace frameloom
