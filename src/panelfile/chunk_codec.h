#pragma once

// Large pictures are stored as one image-data chunk of a PNG image, without
// the rest of the PNG file: length N, "IDAT", the zlib stream of the filtered
// rows (filter type byte then W index bytes per row), CRC-32 over type and
// data. The palette travels in the run's palette block; width and height
// follow from the file kind.

#include "panelfile/byte_reader.h"
#include "panelfile/indexed_rows.h"
#include "panelfile/palette_block.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace frameloom {

// zlib works through this fixed buffer; the record is checksummed as it goes.
inline constexpr int kDeflateBufferBytes = 1024;

// How hard the deflate of a record works. Every effort writes a standard
// zlib stream of the same filter-type-0 rows, so any reader reads it; the
// stronger ones only make it smaller, and slower to make.
enum class DeflateEffort : int {
    Default,  // zlib's default level
    Maximum,  // zlib level 9
    Zopfli,   // Zopfli's deflate, zlib container, on a budget (below)
};

// Zopfli's budget per record: rounds of optimisation, and the most blocks it
// splits the stream into. Its defaults (15 and 15) cost 100 to 700 ms on a
// 256 x 64 picture; 2 and 3 cost about 50 ms and keep nine tenths of the
// gain over zlib's level 9 (measured on pictures of noise, gradients and
// patterns).
inline constexpr int kZopfliIterations = 2;
inline constexpr int kZopfliMaxBlocks = 3;

// The most data bytes a record of a width × height picture may hold: four
// times its filtered rows. Any deflate encoder stays close to their size even
// when nothing compresses (stored blocks add 5 bytes in 65535), so a longer
// record is damaged or hostile and is refused before it is read.
constexpr qint64 MaxChunkDataBytes(int width, int height)
{
    return 4 * qint64(height) * (1 + qint64(width));
}

// Appends one record for picture: filter type 0 on every row, deflated with
// effort. On failure returns false and leaves output as it was.
bool EncodeChunkPicture(const IndexedRows& picture, QByteArray& output, DeflateEffort effort = DeflateEffort::Default);

// Reads one record at the reader's position, wraps it into a PNG stream with
// a width × height 8-bit palette header and colours as its palette, and
// decodes it with libpng (any filter type, any level). The result is
// Format_Indexed8 with colours as its 256-entry colour table. Fails (nullopt,
// reason set when not null) on a record running past the end of the input or
// longer than MaxChunkDataBytes, a type other than "IDAT", a wrong checksum
// or damaged data.
// endOfInput (may be null) is set to whether it failed because the input
// ended before the record did.
std::optional<QImage> DecodeChunkIndices(ByteReader& input, int width, int height, const ChannelPalette& colours,
                                         QString* reason = nullptr, bool* endOfInput = nullptr);

// As DecodeChunkIndices, converted to 24 bits (QImage::Format_RGB888), each
// pixel the colour of its palette entry.
std::optional<QImage> DecodeChunkPicture(ByteReader& input, int width, int height, const ChannelPalette& colours,
                                         QString* reason = nullptr);

}  // namespace frameloom
