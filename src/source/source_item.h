#pragma once

#include "engine/imaging_engine.h"
#include "source/movie_reader.h"

#include <QString>

#include <climits>
#include <memory>

namespace frameloom {

// One imported source file of the source list (SourceList). The list owns
// its items; pointers to them stay valid until the item is deleted or the
// list cleared.
struct SourceItem {
    QString FileName;      // full path as chosen in the open dialog
    int Frames = 0;        // frames of the file; 0 when it cannot be read
    int CacheBase = 0;     // item-local index of Cache's first frame; multiple of BlockFrames
    int BlockFrames = 0;   // frames per cache block (SourceList::BlockFramesFor); 0 until first decoded
    int StartIndex = 0;    // global 0-based index of the item's first frame
    bool IsPng = false;    // extension ".png", any case
    bool IsMovie = false;  // a clip's extension (IsMovieExtension)
    int Zoom = 100;        // zoom percentage the viewer last used for this item
    // Item-local frames from this one on do not decode: a clip that stops
    // early (cut short or damaged at its end) is known as such from the
    // first block that ran into its end. Frames until then, INT_MAX.
    int UsableFrames = INT_MAX;
    // Decoded frames CacheBase .. CacheBase + BlockFrames - 1 as list items (a still as its
    // picture); empty unless this item is the list's Current. A clip's frame
    // that could not be decoded is a null item: Cache's current picture is
    // then empty, never another frame.
    ImagingEngine Cache;
    // The clip, kept open while the item is Current.
    std::shared_ptr<MovieReader> Movie;
};

}  // namespace frameloom
