/*
 * Forwards each FrameSource call to a TFrameControl held by reference, so the list must outlive
 * the adapter and shares its selection. VisitFrames and FrameSize replace base versions that would
 * call SelectFrame for each valid index.
 */
#pragma once

// The source list as the generator's FrameSource.

#include "generate/frame_source.h"
#include "source/frame_control.h"

namespace frameloom {

class FrameControlSource final : public FrameSource {
public:
    explicit FrameControlSource(TFrameControl& list) : list_(list) {}
    int TotalFrames() const override { return list_.TotalFrames(); }
    const ImagingEngine* SelectFrame(int g) override { return list_.SelectFrame(g); }
    void VisitFrames(const std::vector<int>& frames, const FrameVisitor& visit) override
    {
        list_.VisitFrames(frames, visit);
    }
    QSize FrameSize(int g) override { return list_.FrameSize(g); }

private:
    TFrameControl& list_;
};

}  // namespace frameloom
