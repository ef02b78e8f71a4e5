#pragma once

// The widget-free part of the save command: which pictures go to the panel
// file writer, and the link-mode check for an incomplete pair.

#include "engine/imaging_engine.h"
#include "output/output_sequences.h"
#include "output/work_mode.h"

#include <QImage>

#include <vector>

namespace frameloom {

// Why a pair cannot be saved yet (the warning the window shows).
enum class PairCheck {
    Complete,      // both sequences hold a picture
    LargeMissing,  // Cautions/7
    SmallMissing,  // Cautions/8: the large picture exists, the small does not
};
PairCheck CheckPairComplete(const OutputSequences& sequences);

// Fills the two work lists handed to WritePanelFile: in still mode the
// current edited frame of each sequence (what its display shows), otherwise
// every edited frame of each sequence in order. Both lists are emptied
// first; a sequence without frames leaves its list empty. The sequences are
// only read: their frames and current indexes do not change.
void CollectSaveLists(const OutputSequences& sequences, WorkMode mode, ImagingEngine& large, ImagingEngine& small);

// Every edited frame of sequence as a save writes it, and the unit then shows
// it: frames already on one 8-bit palette as they are, any others (24-bit
// frames before an apply, a mix) reduced together onto one palette by the
// save's own reduction (UnifyPalette, stable as the save is: the settings'
// stable apply). The sequence is only read. Should the reduction fail, the
// frames come back as they are.
std::vector<QImage> PicturesAsSaved(const OutputSequence& sequence, bool stable = true);

// Empties a work list (no list and no picture afterwards).
void EmptyWorkList(ImagingEngine& list);

}  // namespace frameloom
