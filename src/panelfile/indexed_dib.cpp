/*
 * Checks a packed 8-bit bitmap held in a byte array and describes its colours and pixel rows in
 * place. ReadIndexedDib fetches header fields through two little-endian readers, turns away
 * unsupported values, and only then works out where the colour table and the rows lie.
 */
#include "panelfile/indexed_dib.h"

#include "engine/imaging_engine.h"

#include <cstdlib>

namespace frameloom {

namespace {

enum DibLayout : int {
    kInfoHeaderBytes = 40,
    kColourTableEntryBytes = 4,  // blue, green, red, 0
    kIndexedBits = 8,
    kCompressionNone = 0,
};

std::uint32_t U32At(const QByteArray& bytes, int at)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData()) + at;
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

std::uint16_t U16At(const QByteArray& bytes, int at)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData()) + at;
    return std::uint16_t(p[0] | (p[1] << 8));
}

}  // namespace

std::optional<DibView> ReadIndexedDib(const QByteArray& dib)
{
    // The size test comes first because U32At does no bounds check; once it passes, every header
    // offset used below lies inside the 40 bytes.
    if (dib.size() < kInfoHeaderBytes || U32At(dib, 0) != kInfoHeaderBytes)
        return std::nullopt;
    const std::int32_t width = std::int32_t(U32At(dib, 4));
    const std::int32_t height = std::int32_t(U32At(dib, 8));
    if (U16At(dib, 14) != kIndexedBits || U32At(dib, 16) != kCompressionNone)
        return std::nullopt;
    // A negative height means the top row is stored first, so only zero and oversized values are
    // refused.
    if (width <= 0 || width > kMaxPictureSide || height == 0 || height < -kMaxPictureSide || height > kMaxPictureSide)
        return std::nullopt;
    const std::uint32_t used = U32At(dib, 32);
    if (used > std::uint32_t(kDevicePaletteSize))
        return std::nullopt;
    // A stored count of 0 stands for a full table of 256 entries.
    const int entries = used == 0 ? kDevicePaletteSize : int(used);

    // Rows are padded to four bytes: width 5 gives (40 + 31) / 32 * 4 = 8.
    const qint64 stride = ((qint64(width) * kIndexedBits + 31) / 32) * 4;
    const qint64 rowsAt = kInfoHeaderBytes + qint64(entries) * kColourTableEntryBytes;
    const qint64 rowCount = std::llabs(height);
    if (rowsAt + stride * rowCount > dib.size())
        return std::nullopt;

    DibView view;
    view.tableEntries = entries;
    for (int i = 0; i < entries; ++i) {
        const int at = kInfoHeaderBytes + i * kColourTableEntryBytes;
        view.colours[i] = ChannelColour{std::uint8_t(dib[at + 2]), std::uint8_t(dib[at + 1]), std::uint8_t(dib[at])};
    }
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(dib.constData()) + rowsAt;
    view.rows.width = width;
    view.rows.height = int(rowCount);
    if (height > 0) {  // bottom-up: the top row is stored last
        // With height 64 and stride 256, top is pixels + 16128 and Row(63) steps back to pixels.
        view.rows.top = pixels + stride * (rowCount - 1);
        view.rows.stride = -stride;
    } else {
        view.rows.top = pixels;
        view.rows.stride = stride;
    }
    return view;
}

}  // namespace frameloom
