#pragma once

// A small reader of the header lists of an AVI file: the main header (avih)
// and one stream header (strh) per stream list (strl), in file order. It reads
// only the hdrl list and never trusts a chunk size beyond the bytes present.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace frameloom {

constexpr std::uint32_t FourCC(char a, char b, char c, char d)
{
    return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 | std::uint32_t(std::uint8_t(c)) << 16
           | std::uint32_t(std::uint8_t(d)) << 24;
}

inline constexpr std::uint32_t kStreamTypeVideo = FourCC('v', 'i', 'd', 's');
inline constexpr std::uint32_t kStreamTypeAudio = FourCC('a', 'u', 'd', 's');

struct AviStreamHeader {
    std::uint32_t type = 0;  // fccType: "vids", "auds", ...
    std::uint32_t handler = 0;
    std::uint32_t flags = 0;
    std::uint16_t priority = 0;  // smaller wins among video streams
    std::uint16_t language = 0;
    std::uint32_t initialFrames = 0;
    std::uint32_t scale = 0;  // rate / scale = samples per second
    std::uint32_t rate = 0;
    std::uint32_t start = 0;
    std::uint32_t length = 0;  // in samples (frames for video)
};

struct AviHeaders {
    std::uint32_t microSecPerFrame = 0;
    std::uint32_t totalFrames = 0;
    std::uint32_t streamCount = 0;         // as the main header claims
    std::vector<AviStreamHeader> streams;  // one per strl, in file order
};

// Reads the header lists; nothing when the file is not a RIFF AVI or its hdrl
// list is missing or malformed.
std::optional<AviHeaders> ReadAviHeaders(const QString& fileName);

// Index (into streams, which is also libavformat's stream index) of the video
// stream with the smallest priority value, the first on ties; -1 if none.
int ChooseVideoStream(const AviHeaders& headers);

// The frame period dwScale × 1000 / dwRate in milliseconds, computed in 64
// bits; nothing when rate is 0.
std::optional<std::uint32_t> FramePeriodMs(std::uint32_t scale, std::uint32_t rate);

}  // namespace frameloom
