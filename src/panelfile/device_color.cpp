/*
 * Packs 8-bit colour channels into 16-bit device values and back, and looks up the fixed palette
 * entries stored in that form. Each channel keeps its upper five bits, so a round trip rounds down
 * to a multiple of 8.
 */
#include "panelfile/device_color.h"

namespace frameloom {

namespace {

enum DeviceColorBits : int {
    // Red takes bits 11 to 15, green 5 to 9 and blue 0 to 4; bit 10 belongs to no channel and is
    // encoded as 0.
    kRedShift = 11,
    kGreenShift = 5,
    kChannelMask = 31,
    kDroppedBits = 3,
};

}  // namespace

const std::array<std::uint8_t, kFixedEntryBytes> FixedPaletteEntries = {
    0xD2, 0xDF,  // 235
    0x20, 0x8E,  // 236
    0x61, 0x73,  // 237
    0x19, 0x73,  // 238
    0x8A, 0x32,  // 239
    0x31, 0xD3,  // 240
    0x01, 0x4A,  // 241
    0x01, 0x08,  // 242
    0x2B, 0xFF,  // 243
    0x02, 0xAF,  // 244
    0x1B, 0xB5,  // 245
    0x11, 0xC3,  // 246
    0xEB, 0x0B,  // 247
    0xA9, 0x40,  // 248
    0xCB, 0x39,  // 249
    0x32, 0x1F,  // 250
    0xFB, 0xFF,  // 251 white
    0x8A, 0x55,  // 252
    0x00, 0x00,  // 253
    0xFB, 0xFF,  // 254 white again
    0xF8, 0x3D,  // 255
};

DeviceColor EncodeDeviceColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // Example: (255, 128, 7) becomes 31, 16 and 0, packed as 0xFA00, which decodes to (248, 128,
    // 0).
    return DeviceColor(((r >> kDroppedBits) << kRedShift) | ((g >> kDroppedBits) << kGreenShift) | (b >> kDroppedBits));
}

DeviceColor EncodeDeviceColor(ChannelColour colour)
{
    return EncodeDeviceColor(colour.r, colour.g, colour.b);
}

ChannelColour DecodeDeviceColor(DeviceColor value)
{
    return ChannelColour{std::uint8_t(((value >> kRedShift) & kChannelMask) << kDroppedBits),
                         std::uint8_t(((value >> kGreenShift) & kChannelMask) << kDroppedBits),
                         std::uint8_t((value & kChannelMask) << kDroppedBits)};
}

QRgb ToEngineColour(ChannelColour colour)
{
    return qRgb(colour.r, colour.g, colour.b);
}

ChannelColour FromEngineColour(QRgb colour)
{
    return ChannelColour{std::uint8_t(qRed(colour)), std::uint8_t(qGreen(colour)), std::uint8_t(qBlue(colour))};
}

QRgb FixedEntryColour(int index)
{
    if (index < kFixedEntryFirst || index >= kDevicePaletteSize)
        return qRgb(0, 0, 0);
    // Two bytes per entry, high byte first. The first pair, 0xD2DF, decodes to (208, 176, 248); an
    // index outside the fixed range has already returned black.
    const int offset = 2 * (index - kFixedEntryFirst);
    const DeviceColor value = DeviceColor((FixedPaletteEntries[offset] << 8) | FixedPaletteEntries[offset + 1]);
    return ToEngineColour(DecodeDeviceColor(value));
}

}  // namespace frameloom
