#pragma once

// The device-independent bitmap the engine hands out for an 8-bit picture,
// read safely.

#include "panelfile/indexed_rows.h"
#include "panelfile/palette_block.h"

#include <QByteArray>

#include <optional>

namespace frameloom {

// An 8-bit packed bitmap as handed out by GetDIB, viewed in place. The view
// points into the QByteArray it was made from, which must outlive it.
struct DibView {
    IndexedRows rows;
    ChannelPalette colours{};  // entries the table lacks are black
    int tableEntries = 0;
};

// nullopt unless dib has a 40-byte header, 8 bits per pixel, no compression,
// at most 256 table entries and all rows inside the buffer.
std::optional<DibView> ReadIndexedDib(const QByteArray& dib);

}  // namespace frameloom
