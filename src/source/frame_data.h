#pragma once

#include "engine/imaging_engine.h"

#include <QString>

namespace frameloom {

// One imported source file of the source list (TFrameControl). The list owns
// its items; pointers to them stay valid until the item is deleted or the
// list cleared.
struct TFrameData {
    QString FileName;     // full path as chosen in the open dialog
    int Frames = 0;       // frames of the file; 0 when it cannot be read
    int CacheBase = 0;    // item-local index of Cache's first frame; multiple of BlockFrames
    int BlockFrames = 0;  // frames per cache block (TFrameControl::BlockFramesFor); 0 until first decoded
    int StartIndex = 0;   // global 0-based index of the item's first frame
    bool IsPng = false;   // extension ".png", any case
    int Zoom = 100;       // zoom percentage the viewer last used for this item
    // Decoded frames CacheBase .. CacheBase + BlockFrames - 1 as list items (a still as its
    // picture); empty unless this item is the list's Current.
    ImagingEngine Cache;
};

}  // namespace frameloom
