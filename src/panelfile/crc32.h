#pragma once

// The chunk checksum of PNG: reflected polynomial 0xEDB88320, register preset
// to all ones, result complemented.

#include <cstddef>
#include <cstdint>

namespace frameloom {

inline constexpr std::uint32_t kCrc32Preset = 0xFFFFFFFFu;

// Adds bytes to a running (not yet complemented) value.
std::uint32_t UpdateCrc32(std::uint32_t running, const std::uint8_t* bytes, std::size_t length);
// The finished checksum of one buffer: ~UpdateCrc32(preset, ...).
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t length);

}  // namespace frameloom
