#pragma once

// The reader of WebP clips (animated or not), on libwebp's demuxer: FFmpeg
// 5.1 cannot decode WebP animations. Frames are whole canvases as the
// animation shows them, transparent parts black; each frame lasts its
// duration, and frame n is the one on screen at n × the mean frame duration.
// Reaching frame n decodes the frames before it (each builds on the canvas
// of the one before); going back starts again from the first.

#include "source/movie_reader.h"

#include <memory>

namespace frameloom {

std::unique_ptr<MovieReader> NewWebpAnimationReader();

}  // namespace frameloom
