#pragma once

// The source frames the generator cuts from, addressed by global 0-based
// frame index. The source list implements it through a small adapter
// (source_list_frames.h); tests use fakes.

#include "engine/imaging_engine.h"

#include <QSize>

#include <functional>
#include <vector>

namespace frameloom {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    [[nodiscard]] virtual int TotalFrames() const = 0;
    // Makes index g the selected frame and returns the object whose current
    // picture is that frame (SrcWidth/SrcHeight give its size). An index
    // beyond the list changes nothing and returns the unchanged object; null
    // only when there are no sources. The object stays owned by the source
    // and valid until the next call.
    virtual const ImagingEngine* SelectFrame(int g) = 0;

    // Hands each frame of frames (ascending, no repeats) to visit in order,
    // as an object whose current picture is that frame (none when it does
    // not decode). The source list decodes each clip frame once and no
    // other; this default selects each in turn.
    using FrameVisitor = std::function<void(int g, const ImagingEngine& frame)>;
    virtual void VisitFrames(const std::vector<int>& frames, const FrameVisitor& visit)
    {
        for (const int g : frames) {
            const ImagingEngine* frame = g >= 0 && g < TotalFrames() ? SelectFrame(g) : nullptr;
            visit(g, frame ? *frame : ImagingEngine());
        }
    }

    // The size of frame g as shown, decoding as little as the source can;
    // empty when it is not known.
    virtual QSize FrameSize(int g)
    {
        const ImagingEngine* frame = g >= 0 && g < TotalFrames() ? SelectFrame(g) : nullptr;
        return frame && frame->HasBitmap() ? QSize(frame->SrcWidth(), frame->SrcHeight()) : QSize();
    }
};

}  // namespace frameloom
