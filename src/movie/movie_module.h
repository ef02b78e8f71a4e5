#pragma once

// The movie module: the clip readers and the animation encoder with the movie
// libraries they need (FFmpeg, libwebp, libyuv), in a shared module loaded the
// first time a clip is opened or an animation written. Commands and windows
// that do neither never load it, and so never pay for the libraries'
// start-up. `source` and `animation` each put their entry points into it and
// look them up here by name.
//
// The module is looked for beside the executable (the build folder copies it
// there, and so may a portable copy), then in the install layout's module
// folder relative to the executable (bin/ → lib/.../frameloom/).

#include <QString>
#include <QStringList>

namespace frameloom {

// The module's own entry point: the version of the interface it was built
// with. A module of another version is not loaded.
inline constexpr int kMovieModuleInterface = 3;
using MovieModuleInterfaceFunction = int (*)();
inline constexpr const char* kMovieModuleInterfaceSymbol = "frameloom_movie_interface";

// An entry point of the module, loading the module first when needed; null
// when the module or the symbol is not there, and after
// KeepMovieModuleUnloaded. Safe from any thread.
void* MovieModuleSymbol(const char* name);

// Why the module is not available; empty once it is loaded, before the first
// try and after KeepMovieModuleUnloaded.
QString MovieModuleProblem();

// For programs that link the module's code themselves (fuzz harnesses, the
// readers' own tests): the module is never loaded.
void KeepMovieModuleUnloaded();

// The file name of the module, and the folders it is looked for in, in order.
QString MovieModuleFileName();
QStringList MovieModuleFolders();

}  // namespace frameloom
