#pragma once

// The 512-byte stored form of a device palette: 256 DeviceColor words, entry
// 0 first, each high byte first.

#include "panelfile/device_color.h"

#include <array>
#include <cstdint>

namespace frameloom {

inline constexpr int kPaletteBlockBytes = 512;

using PaletteBlock = std::array<std::uint8_t, kPaletteBlockBytes>;
using ChannelPalette = std::array<ChannelColour, kDevicePaletteSize>;

// Encodes all 256 colours, then overwrites entries 235..255 with
// FixedPaletteEntries whatever the caller put there. Callers with a shorter
// palette pass black for the entries they lack.
PaletteBlock EncodePaletteBlock(const ChannelPalette& colours);

// Decodes all 256 words as stored; entries 235..255 are taken from the block
// too (nothing is validated or replaced). block points at 512 bytes.
ChannelPalette DecodePaletteBlock(const std::uint8_t* block);

}  // namespace frameloom
