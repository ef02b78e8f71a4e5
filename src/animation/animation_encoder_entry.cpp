// The encoder's entry point in the movie module, looked up by
// animation_encoder.cpp.

#include "animation/animation_encoder.h"

extern "C" __attribute__((visibility("default"))) frameloom::AnimationEncoder*
frameloom_new_animation_encoder(int format)
{
    return frameloom::NewFfmpegAnimationEncoder(static_cast<frameloom::AnimationFormat>(format));
}
