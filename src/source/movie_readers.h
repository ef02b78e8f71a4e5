#pragma once

// Where a clip's reader comes from: the movie module (movie/movie_module.h),
// loaded the first time a clip is opened, or the built-in readers of a
// program that links them itself.

#include "source/movie_reader.h"

#include <memory>

namespace frameloom {

// A new reader for kind; null when the module cannot be loaded
// (MovieModuleProblem says why) or holds no readers.
std::unique_ptr<MovieReader> NewMovieReader(MovieKind kind);

// Programs that link the readers themselves (fuzz harnesses, the readers'
// own tests) hand their factory here; the module is then never loaded.
void UseBuiltInMovieReaders(MovieReaderFactory factory);

}  // namespace frameloom
