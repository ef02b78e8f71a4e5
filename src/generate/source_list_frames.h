/*
 * Passes each FrameSource call straight on to a SourceList, overriding the base class's
 * select-one-by-one defaults for visiting and sizes with the list's own.
 */
#pragma once

// The source list as the generator's FrameSource.

#include "generate/frame_source.h"
#include "source/source_list.h"

namespace frameloom {

class SourceListFrames final : public FrameSource {
public:
    explicit SourceListFrames(SourceList& list) : list_(list) {}
    [[nodiscard]] int TotalFrames() const override { return list_.TotalFrames(); }
    const ImagingEngine* SelectFrame(int g) override { return list_.SelectFrame(g); }
    void VisitFrames(const std::vector<int>& frames, const FrameVisitor& visit) override
    {
        list_.VisitFrames(frames, visit);
    }
    QSize FrameSize(int g) override { return list_.FrameSize(g); }

private:
    // Held by reference and not owned, so the list must outlive this adapter.
    SourceList& list_;
};

}  // namespace frameloom
