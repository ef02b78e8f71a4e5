#pragma once

// The clip readers of the movie module (see movie_reader.h for what a reader
// promises). Only the module and programs that link the readers directly
// (their tests, the fuzz harnesses) include this header.
//
// FFmpeg reads every kind but WebP, whose animations FFmpeg 5.1 cannot
// decode (libwebp's demuxer does, webp_animation_reader.h).
//
// AVI: the header lists choose the video stream (smallest priority, the
// first on ties) and give its rate, scale and length; a frame the stream
// skips (an empty chunk) shows the picture before it, as the length promises
// one picture per frame. Other kinds: FFmpeg's default video stream, the
// frame count from the container or one pass over the packets without
// decoding, and the frame period the clip's duration over its frame count.
// Frame k is reached by seeking to the key frame at or before its time and
// decoding forward, numbering the frames by their presentation time; a
// packet that does not decode leaves its frame Missing, never filled by
// another.

#include "source/movie_reader.h"

#include <memory>

namespace frameloom {

std::unique_ptr<MovieReader> NewFfmpegMovieReader();

// A reader of kind as the module makes it; the caller owns it.
MovieReader* NewBuiltInMovieReader(MovieKind kind);

}  // namespace frameloom
