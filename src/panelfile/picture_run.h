#pragma once

// A run: one palette block followed by the records of one picture list.

#include "engine/imaging_engine.h"
#include "panelfile/byte_reader.h"
#include "panelfile/chunk_codec.h"
#include "panelfile/panel_file_kind.h"
#include "panelfile/panel_file_reader.h"

#include <QByteArray>
#include <QString>

namespace frameloom {

// Appends one run of all pictures of list (list items, or the current picture
// when there is no list). Every picture must be width × height. A picture not
// at 8 bits is reduced alone; one whose palette differs from picture 0's is
// mapped onto picture 0's colours, so the single palette block describes
// every picture. Returns false (reason set) and leaves output unchanged on any
// failure. effort is how hard compressed records are deflated.
bool EncodeRun(ImagingEngine& list, QByteArray& output, PictureRecordKind record,
               int width, int height, QString* reason = nullptr,
               DeflateEffort effort = DeflateEffort::Default);

// Reads one run of count pictures into run (its palette, pictures and record
// sizes). Returns false when the run stopped early; the pictures read before
// stay in run.pictures and run.error says why.
bool DecodeRun(ByteReader& input, PanelRun& run, int width, int height, int count,
               PictureRecordKind record);

}  // namespace frameloom
