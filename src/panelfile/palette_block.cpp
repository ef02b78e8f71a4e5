/*
 * Converts 256 channel colours to their stored words and back; a round trip is not exact, since
 * encoding drops low channel bits and replaces the last 21 entries.
 */
#include "panelfile/palette_block.h"

#include <algorithm>

namespace frameloom {

PaletteBlock EncodePaletteBlock(const ChannelPalette& colours)
{
    PaletteBlock block{};
    for (int i = 0; i < kDevicePaletteSize; ++i) {
        const DeviceColor value = EncodeDeviceColor(colours[i]);
        // Pure red (255, 0, 0) encodes to 0xF800, stored as F8 then 00.
        block[2 * i] = std::uint8_t(value >> 8);
        block[2 * i + 1] = std::uint8_t(value & 0xFF);
    }
    // The unit relies on these entries whatever the pictures use there.
    std::copy(FixedPaletteEntries.begin(), FixedPaletteEntries.end(), block.begin() + 2 * kFixedEntryFirst);
    return block;
}

ChannelPalette DecodePaletteBlock(const std::uint8_t* block)
{
    ChannelPalette colours{};
    for (int i = 0; i < kDevicePaletteSize; ++i)
        colours[i] = DecodeDeviceColor(DeviceColor((block[2 * i] << 8) | block[2 * i + 1]));
    return colours;
}

}  // namespace frameloom
