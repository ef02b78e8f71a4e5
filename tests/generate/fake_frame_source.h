#pragma once

// A source of flat frames, each coloured after its own index, recording which
// frames were selected.

#include "generate/crop_rect.h"
#include "generate/frame_source.h"

#include <QImage>

#include <vector>

namespace frameloom::test {

// Frame index i (below 240) is the colour (10 + i, 128, 200).
inline QRgb FrameColour(int index)
{
    return qRgb(10 + index, 128, 200);
}
inline int FrameIndexOf(QRgb colour)
{
    return qRed(colour) - 10;
}

// The rectangle (0, 0)-(255, 63) at 100 % on frame (1-based) of a picture of
// that size, a FakeFrameSource's frame by default.
inline CropRect OnFrame(int frame, int imageWidth = 320, int imageHeight = 80)
{
    CropRect r;
    r.Frame = frame;
    r.ImageWidth = imageWidth;
    r.ImageHeight = imageHeight;
    return r;
}

class FakeFrameSource : public FrameSource {
public:
    FakeFrameSource(int frames, int width = 320, int height = 80)
    {
        for (int i = 0; i < frames; ++i) {
            QImage picture(width, height, QImage::Format_RGB888);
            picture.fill(FrameColour(i));
            frames_.emplace_back();
            frames_.back().SetBitmap(picture);
        }
    }
    // Replaces frame index by a picture.
    void SetFrame(int index, const QImage& picture) { frames_[size_t(index)].SetBitmap(picture); }

    int TotalFrames() const override { return int(frames_.size()); }
    const ImagingEngine* SelectFrame(int g) override
    {
        selected.push_back(g);
        if (g >= 0 && g < TotalFrames())
            current_ = g;
        return frames_.empty() ? nullptr : &frames_[size_t(current_)];
    }

    std::vector<int> selected;

private:
    std::vector<ImagingEngine> frames_;
    int current_ = 0;
};

}  // namespace frameloom::test
