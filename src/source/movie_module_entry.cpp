// The entry points of the movie module, looked up by movie_module.cpp.

#include "animation/animation_encoder.h"
#include "source/movie_decoder.h"
#include "source/movie_reader.h"

// C linkage keeps the name unmangled for dlsym; LoadModule compares this number before it accepts
// the factory.
extern "C" __attribute__((visibility("default"))) int frameloom_movie_interface()
{
    return frameloom::kMovieModuleInterface;
}

// Hands over ownership: NewMovieReader puts the raw pointer into a unique_ptr.
extern "C" __attribute__((visibility("default"))) frameloom::MovieReader* frameloom_movie_new_reader(
    frameloom::MovieKind kind)
{
    return frameloom::NewBuiltInMovieReader(kind);
}

// format is the number of an AnimationFormat value.
extern "C" __attribute__((visibility("default"))) frameloom::AnimationEncoder* frameloom_new_animation_encoder(
    int format)
{
    return frameloom::NewFfmpegAnimationEncoder(static_cast<frameloom::AnimationFormat>(format));
}
