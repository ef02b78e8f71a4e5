// The movie module's own entry point, looked up by movie_module.cpp before
// any other. The readers' and the encoder's entry points are compiled into
// the module from their own folders (source/movie_reader_entry.cpp,
// animation/animation_encoder_entry.cpp).

#include "movie/movie_module.h"

extern "C" __attribute__((visibility("default"))) int frameloom_movie_interface()
{
    return frameloom::kMovieModuleInterface;
}
