#pragma once

// The source frames the generator cuts from, addressed by global 0-based
// frame index. The source list implements it through a small adapter
// (frame_control_source.h); tests use fakes.

#include "engine/imaging_engine.h"

namespace frameloom {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual int TotalFrames() const = 0;
    // Makes index g the selected frame and returns the object whose current
    // picture is that frame (SrcWidth/SrcHeight give its size). An index
    // beyond the list changes nothing and returns the unchanged object; null
    // only when there are no sources. The object stays owned by the source
    // and valid until the next call.
    virtual const ImagingEngine* SelectFrame(int g) = 0;
};

}  // namespace frameloom
