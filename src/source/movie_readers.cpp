/*
 * Makes clip readers with the factory a program has handed over, or else with the one looked up by
 * symbol in the movie module.
 */
#include "source/movie_readers.h"

#include "movie/movie_module.h"

#include <atomic>

namespace frameloom {

namespace {

std::atomic<MovieReaderFactory> builtInReaders{nullptr};

}  // namespace

std::unique_ptr<MovieReader> NewMovieReader(MovieKind kind)
{
    MovieReaderFactory factory = builtInReaders.load();
    // The symbol comes as an untyped pointer, so MovieReaderFactory must match the signature of
    // the module's entry point exactly.
    if (!factory)
        factory = reinterpret_cast<MovieReaderFactory>(MovieModuleSymbol(kMovieReaderFactorySymbol));
    if (!factory)
        return nullptr;
    return std::unique_ptr<MovieReader>(factory(kind));
}

void UseBuiltInMovieReaders(MovieReaderFactory factory)
{
    builtInReaders = factory;
    KeepMovieModuleUnloaded();
}

}  // namespace frameloom
