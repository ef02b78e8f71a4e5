/*
 * Checks how 8-bit channel colours become the unit's 16-bit palette words, and how 256 such words
 * form a palette block. Literal words fix the bit layout, and round trips then cover both
 * directions. The fixed entries at the end of a block are compared with a table kept here, as
 * stored bytes and as decoded colours. The block tests show that the two directions differ:
 * encoding overwrites the last 21 entries, while decoding takes whatever the block holds there.
 */
#include "panelfile/device_color.h"
#include "panelfile/palette_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace frameloom {
namespace {

struct EncodeCase {
    ChannelColour colour;
    DeviceColor expected;
};

TEST(DeviceColorTest, EncodesTheUnitsLayout)
{
    // Red sits in bits 15 to 11, green in 9 to 5 and blue in 4 to 0, each as the channel value
    // divided by 8 and rounded down. So 208, 176, 248 become 26, 22, 31, and 0xD000 + 0x02C0 +
    // 0x001F is 0xD2DF; 7 falls to 0 while 8 gives 1.
    const EncodeCase cases[] = {
        {{255, 255, 255}, 0xFBFF}, {{8, 8, 8}, 0x0821},   {{7, 7, 7}, 0x0000},       {{255, 0, 0}, 0xF800},
        {{0, 255, 0}, 0x03E0},     {{0, 0, 255}, 0x001F}, {{208, 176, 248}, 0xD2DF},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_EQ(EncodeDeviceColor(c.colour), c.expected)
            << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
        EXPECT_EQ(EncodeDeviceColor(c.colour) & 0x0400, 0);
    }
}

TEST(DeviceColorTest, DecodingIgnoresBitTenAndDoesNotReplicateBits)
{
    EXPECT_EQ(DecodeDeviceColor(0xFBFF), (ChannelColour{248, 248, 248}));
    EXPECT_EQ(DecodeDeviceColor(0x0400), (ChannelColour{0, 0, 0}));
    EXPECT_EQ(DecodeDeviceColor(0x07E0), (ChannelColour{0, 248, 0}));
    EXPECT_EQ(DecodeDeviceColor(0x03E0), (ChannelColour{0, 248, 0}));
    // 0xF83D splits into 31, 1 and 29, and times 8 that is 248, 8, 232. Full red stays at 248, not
    // 255, because the low three bits are left at zero.
    EXPECT_EQ(DecodeDeviceColor(0xF83D), (ChannelColour{248, 8, 232}));
}

TEST(DeviceColorTest, RoundTrips)
{
    for (int v = 0; v < 0x10000; ++v) {
        // Words with bit 10 set cannot come back unchanged, since the encoder leaves that bit
        // clear: 0x0400 decodes to black, which encodes to 0x0000.
        if (v & 0x0400)
            continue;
        ASSERT_EQ(EncodeDeviceColor(DecodeDeviceColor(DeviceColor(v))), v);
    }
    for (int c = 0; c < 256; c += 5) {
        const ChannelColour colour{std::uint8_t(c), std::uint8_t(255 - c), std::uint8_t(c ^ 0x5A)};
        const ChannelColour back = DecodeDeviceColor(EncodeDeviceColor(colour));
        EXPECT_EQ(back, (ChannelColour{std::uint8_t(colour.r & 0xF8), std::uint8_t(colour.g & 0xF8),
                                       std::uint8_t(colour.b & 0xF8)}));
    }
}

// The unit's 21 fixed entries as the unit's documentation lists them: stored
// bytes (high byte first) and the colour each decodes to. Written out here,
// not taken from the program's own table, so a changed bit in that table
// fails.
struct FixedEntryCase {
    int entry;
    std::uint8_t high, low;
    int r, g, b;
};
constexpr FixedEntryCase kUnitFixedEntries[] = {
    {235, 0xD2, 0xDF, 208, 176, 248}, {236, 0x20, 0x8E, 32, 32, 112},   {237, 0x61, 0x73, 96, 88, 152},
    {238, 0x19, 0x73, 24, 88, 152},   {239, 0x8A, 0x32, 136, 136, 144}, {240, 0x31, 0xD3, 48, 112, 152},
    {241, 0x01, 0x4A, 0, 80, 80},     {242, 0x01, 0x08, 0, 64, 64},     {243, 0x2B, 0xFF, 40, 248, 248},
    {244, 0x02, 0xAF, 0, 168, 120},   {245, 0x1B, 0xB5, 24, 232, 168},  {246, 0x11, 0xC3, 16, 112, 24},
    {247, 0xEB, 0x0B, 232, 192, 88},  {248, 0xA9, 0x40, 168, 80, 0},    {249, 0xCB, 0x39, 200, 200, 200},
    {250, 0x32, 0x1F, 48, 128, 248},  {251, 0xFB, 0xFF, 248, 248, 248}, {252, 0x8A, 0x55, 136, 144, 168},
    {253, 0x00, 0x00, 0, 0, 0},       {254, 0xFB, 0xFF, 248, 248, 248}, {255, 0xF8, 0x3D, 248, 8, 232},
};

TEST(DeviceColorTest, AllTwentyOneFixedEntriesAreTheUnits)
{
    ASSERT_EQ(std::size(kUnitFixedEntries), std::size_t(kFixedEntryCount));
    ChannelPalette colours{};
    const PaletteBlock block = EncodePaletteBlock(colours);
    for (const FixedEntryCase& c : kUnitFixedEntries) {
        SCOPED_TRACE(c.entry);
        // Two bytes per entry, counted from the first fixed one: entry 240 is at offset 10 in the
        // fixed table and at 480 in the whole block.
        const int offset = 2 * (c.entry - kFixedEntryFirst);
        EXPECT_EQ(FixedPaletteEntries[std::size_t(offset)], c.high);
        EXPECT_EQ(FixedPaletteEntries[std::size_t(offset) + 1], c.low);
        EXPECT_EQ(block[std::size_t(2 * c.entry)], c.high);
        EXPECT_EQ(block[std::size_t(2 * c.entry) + 1], c.low);
        EXPECT_EQ(FixedEntryColour(c.entry), qRgb(c.r, c.g, c.b));
        EXPECT_EQ(DecodeDeviceColor(DeviceColor((c.high << 8) | c.low)),
                  (ChannelColour{std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)}));
    }
}

TEST(DeviceColorTest, FixedEntryColoursDecodeTheStoredBytes)
{
    EXPECT_EQ(FixedEntryColour(235), qRgb(208, 176, 248));
    EXPECT_EQ(FixedEntryColour(243), qRgb(40, 248, 248));
    EXPECT_EQ(FixedEntryColour(251), qRgb(248, 248, 248));
    EXPECT_EQ(FixedEntryColour(253), qRgb(0, 0, 0));
    EXPECT_EQ(FixedEntryColour(254), FixedEntryColour(251));
    EXPECT_EQ(FixedEntryColour(255), qRgb(248, 8, 232));
    // Entry 234 lies just below the fixed range, where the lookup falls back to black.
    EXPECT_EQ(FixedEntryColour(234), qRgb(0, 0, 0));
}

TEST(PaletteBlockTest, EncodedBlockEndsWithTheFixedEntriesWhateverTheCallerGave)
{
    ChannelPalette colours{};
    // The last 21 entries are filled too, with colours that must not reach the block. The blue
    // product wraps at 256: for entry 100, 700 becomes 188.
    for (int i = 0; i < kDevicePaletteSize; ++i)
        colours[i] = ChannelColour{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)};
    const PaletteBlock block = EncodePaletteBlock(colours);

    EXPECT_TRUE(std::equal(FixedPaletteEntries.begin(), FixedPaletteEntries.end(), block.end() - 42));
    // Entry 100 = (100, 155, 188) -> 12, 19, 23 -> 0x6277, high byte first.
    EXPECT_EQ(block[200], 0x62);
    EXPECT_EQ(block[201], 0x77);
}

TEST(PaletteBlockTest, DecodingKeepsWhatTheFileHoldsAtTheFixedEntries)
{
    PaletteBlock block{};
    // The encoder would put 0x31D3 at entry 240, so 0xFBFF here shows that the decoder reads the
    // block and not the fixed table.
    block[2 * 240] = 0xFB;
    block[2 * 240 + 1] = 0xFF;
    block[2 * 255] = 0x04;  // bit 10 only
    const ChannelPalette colours = DecodePaletteBlock(block.data());
    EXPECT_EQ(colours[240], (ChannelColour{248, 248, 248}));
    EXPECT_EQ(colours[255], (ChannelColour{0, 0, 0}));
    EXPECT_EQ(colours[0], (ChannelColour{0, 0, 0}));
}

}  // namespace
}  // namespace frameloom
