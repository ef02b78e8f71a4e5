#pragma once

// A run: one palette block followed by the records of one picture list.

#include "engine/imaging_engine.h"
#include "panelfile/byte_reader.h"
#include "panelfile/chunk_codec.h"
#include "panelfile/panel_file_kind.h"
#include "panelfile/panel_file_reader.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace frameloom {

// A run made ready to be stored: its palette block and each picture's
// indices on that palette, top row first, width × height bytes each.
struct RunIndices {
    int width = 0;
    int height = 0;
    PaletteBlock palette{};
    std::vector<std::vector<std::uint8_t>> pictures;

    [[nodiscard]] IndexedRows Rows(std::size_t picture) const
    {
        return IndexedRows{width, height, pictures[picture].data(), width};
    }
};

// Takes every picture of list (list items, or the current picture when there
// is no list); each must be width × height. A picture not at 8 bits is
// reduced alone; one whose palette differs from picture 0's is mapped onto
// picture 0's colours, so the single palette block describes every picture.
// Returns false (reason set) on any failure.
bool PrepareRun(ImagingEngine& list, int width, int height, RunIndices& run, QString* reason = nullptr);

// One picture's record: raw, or compressed with effort. Returns false on
// failure, output unchanged.
bool EncodeRecord(const IndexedRows& picture, PictureRecordKind record, DeflateEffort effort, QByteArray& output);

// PrepareRun, then the palette block and every record appended to output.
// Returns false (reason set) and leaves output unchanged on any failure.
bool EncodeRun(ImagingEngine& list, QByteArray& output, PictureRecordKind record, int width, int height,
               QString* reason = nullptr, DeflateEffort effort = DeflateEffort::Default);

// Reads one run of count pictures into run (its palette, pictures and record
// sizes). Returns false when the run stopped early; the pictures read before
// stay in run.pictures and run.error says why. beforePicture, when given, is
// asked before each picture; false stops the run there.
bool DecodeRun(ByteReader& input, PanelRun& run, int width, int height, int count, PictureRecordKind record,
               const std::function<bool()>& beforePicture = {});

}  // namespace frameloom
