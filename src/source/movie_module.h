#pragma once

// The movie module: the clip readers and the movie libraries they need
// (FFmpeg, libwebp, libyuv), in a shared module loaded the first time a clip
// is opened. Commands and windows that open no clip never load it, and so
// never pay for the libraries' start-up.
//
// The module is looked for beside the executable (the build folder copies it
// there, and so may a portable copy), then in the install layout's module
// folder relative to the executable (bin/ → lib/.../frameloom/).

#include "source/movie_reader.h"

#include <QString>

#include <memory>

namespace frameloom {

// A new reader for kind; null when the module cannot be loaded
// (MovieModuleProblem says why).
std::unique_ptr<MovieReader> NewMovieReader(MovieKind kind);

// Another entry point of the module (the animation encoder lives there too,
// for the same libraries), loading the module first when needed; null when
// the module or the symbol is not there. Null also with built-in readers.
void* MovieModuleSymbol(const char* name);

// Why the module is not available; empty once it is loaded or before the
// first try.
QString MovieModuleProblem();

// True once the module (or built-in readers) answered a NewMovieReader.
bool MovieReadersLoaded();

// Programs that link the readers themselves (fuzz harnesses, the readers'
// own tests) hand their factory here instead of loading the module.
void UseBuiltInMovieReaders(MovieReaderFactory factory);

// The file name of the module, and the folders it is looked for in, in order.
QString MovieModuleFileName();
QStringList MovieModuleFolders();

}  // namespace frameloom
