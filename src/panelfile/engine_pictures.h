#pragma once

// The pictures an engine object holds, and the device-independent bitmap the
// engine hands out for an 8-bit picture, read safely.

#include "engine/imaging_engine.h"
#include "panelfile/indexed_rows.h"
#include "panelfile/palette_block.h"

#include <QByteArray>
#include <QImage>

#include <optional>
#include <vector>

namespace frameloom {

// The list's items when it has a list, else its current picture when it has
// one, else nothing.
std::vector<QImage> PicturesOf(const ImagingEngine& engine);
int PictureCountOf(const ImagingEngine& engine);

// A new engine object whose list holds copies of pictures, item 0 current.
ImagingEngine MakeWorkList(const std::vector<QImage>& pictures);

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
