/*
 * Advances the checksum one input byte at a time through a table worked out at compile time, so
 * nothing has to be initialised at run time.
 */
#include "panelfile/crc32.h"

#include <array>

namespace frameloom {

namespace {

constexpr std::uint32_t kCrc32Polynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        // Each round takes out one low bit. For i = 0x80 seven plain shifts leave 1 and the eighth
        // gives the polynomial, so kTable[0x80] is 0xEDB88320.
        for (int shift = 0; shift < 8; ++shift)
            value = (value & 1u) ? (value >> 1) ^ kCrc32Polynomial : value >> 1;
        table[i] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

std::uint32_t UpdateCrc32(std::uint32_t running, const std::uint8_t* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        running = kTable[(running ^ bytes[i]) & 0xFFu] ^ (running >> 8);
    return running;
}

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t length)
{
    return ~UpdateCrc32(kCrc32Preset, bytes, length);
}

}  // namespace frameloom
