#pragma once

// A panel animation shared as a file: its pictures drawn as the unit shows
// them (unit_drawing.h), written as GIF, APNG, WebP or MP4. The window's unit
// view and frameloom-cli export call this same function.

#include "animation/animation_format.h"
#include "unitview/unit_drawing.h"

#include <QImage>
#include <QString>

#include <vector>

namespace frameloom {

class TaskProgress;

enum AnimationTiming : int {
    kAnimationFrameMs = 100,  // the output preview's period for animations
    kStillFrameMs = 1000,     // and for stills
    kMinFrameMs = 1,
    kMaxFrameMs = 65535,
};

struct AnimationRequest {
    AnimationFormat format = AnimationFormat::Gif;
    UnitDrawing drawing{1, UnitLook::Plain};
    int frameMilliseconds = kAnimationFrameMs;
};

// Writes pictures (all of one size; 8-bit ones as a panel file's run holds
// them, on one palette, or 24-bit ones) to fileName. A GIF of 8-bit pictures
// on one palette keeps that palette's unit colours exactly, the dots' gap on
// an entry no picture uses (or on the second of two entries of the same
// colour); 24-bit pictures make a GIF only when their unit colours and the
// gap fit in 256. Frames are drawn one at a time and handed to the encoder,
// so the memory an export takes does not grow with the number of pictures.
// The file is written through the one safe replacement (FileReplacement): a
// temporary file beside the target, synced and moved into place only when
// every byte was written, so a failure leaves an existing file as it was; a
// target that exists and is not a regular file is refused, a link's file is
// replaced and keeps its permissions. progress (may be null) hears of each
// frame and may cancel (nothing is written then). Returns false with a
// one-line reason naming the file.
bool WriteUnitAnimation(const QString& fileName, const std::vector<QImage>& pictures, const AnimationRequest& request,
                        QString* reason, TaskProgress* progress = nullptr);

}  // namespace frameloom
