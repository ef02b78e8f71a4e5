// The readers' entry point in the movie module, looked up by
// movie_readers.cpp.

#include "source/movie_decoder.h"
#include "source/movie_reader.h"

extern "C" __attribute__((visibility("default"))) frameloom::MovieReader*
frameloom_movie_new_reader(frameloom::MovieKind kind)
{
    return frameloom::NewBuiltInMovieReader(kind);
}
