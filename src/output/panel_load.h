#pragma once

// The widget-free part of the load command: where loaded pictures go and how
// they are inserted into the two sequences.

#include "engine/imaging_engine.h"
#include "output/output_sequences.h"

namespace frameloom {

// Insertion points of a load: 0-based indexes into the large and small
// sequences. After a load they are the indexes just past the last inserted
// picture of each size.
struct LoadInsertion {
    int large = 0;
    int small = 0;
    friend bool operator==(const LoadInsertion&, const LoadInsertion&) = default;
};

// The answer of the insertion-position question.
enum class InsertPlace : int {
    Cancel = 0,
    Before = 1,  // at the current frame
    After = 2,   // after the current frame
};

// Current index of each sequence (0 for an empty one), one further for After.
LoadInsertion LoadInsertionPoints(const OutputSequences& sequences, InsertPlace place);

// Inserts copies of every picture of `large` (its list items, or its picture
// when it has no list) into LargeSequence from at.large on, likewise `small`
// into SmallSequence from at.small; each inserted frame goes into both lists
// of its sequence. Returns the points just past the last inserted pictures.
// The caller runs UpdateFrameRange afterwards.
LoadInsertion InsertLoadedPictures(OutputSequences& sequences, const ImagingEngine& large, const ImagingEngine& small,
                                   LoadInsertion at);

// The 1-based frame the slider moves to after a load: the last inserted
// picture of the selected size (at least 1).
int FrameAfterLoad(const OutputSequences& sequences, LoadInsertion end);

// Pictures held by a work list: its items, or 1 for a lone picture.
int WorkListPictureCount(const ImagingEngine& list);
const QImage& WorkListPicture(const ImagingEngine& list, int index);

}  // namespace frameloom
