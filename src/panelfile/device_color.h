#pragma once

// The unit's 16-bit colour word and its conversions to 8-bit channel colours.
//
// Layout of a DeviceColor (stored in files high byte first):
//   bits 15..11 red, bit 10 always 0 (ignored when read), bits 9..5 green,
//   bits 4..0 blue; each channel is the upper five bits of an 8-bit value.
// This is not a 5-6-5 layout: green has five bits like the others.

#include <QRgb>

#include <array>
#include <cstdint>

namespace frameloom {

using DeviceColor = std::uint16_t;

// An 8-bit-per-channel colour as the panel-file code handles it.
struct ChannelColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const ChannelColour&, const ChannelColour&) = default;
};

// Drops the low three bits of each channel; bit 10 of the result is 0.
DeviceColor EncodeDeviceColor(ChannelColour colour);
DeviceColor EncodeDeviceColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// Ignores bit 10. No bit replication: full intensity decodes to 248.
ChannelColour DecodeDeviceColor(DeviceColor value);

// Conversions to and from the engine's colour value (QRgb, opaque).
QRgb ToEngineColour(ChannelColour colour);
ChannelColour FromEngineColour(QRgb colour);

// Palette layout every written palette follows: the picture colours first,
// then the 21 entries fixed by the unit.
enum DevicePaletteLayout : int {
    kDevicePaletteSize = 256,
    kPictureColourCount = 235,  // entries 0..234
    kFixedEntryFirst = 235,     // entries 235..255
    kFixedEntryCount = 21,
    kFixedEntryBytes = 42,
};

using DevicePalette = std::array<DeviceColor, kDevicePaletteSize>;

// Significant bits per channel of the colours the unit shows (DecodeDeviceColor
// leaves the low three bits 0). Reductions whose result ends on the unit
// choose among exactly these colours.
inline constexpr int kDeviceChannelBits = 5;

// The 21 fixed entries as the 42 bytes a palette block holds at offset
// 2 × 235, in file order (high byte first), ready to copy unchanged.
extern const std::array<std::uint8_t, kFixedEntryBytes> FixedPaletteEntries;

// The decoded colour of fixed entry index (235..255) as an engine colour.
// Any other index gives black.
QRgb FixedEntryColour(int index);

}  // namespace frameloom
