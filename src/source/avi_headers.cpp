/*
 * Finds the header list of an AVI file and turns it into plain stream data. ReadAviHeaders steps
 * over top-level chunks by seeking, loads only the hdrl list, and walks it in memory with
 * ForEachChunk, once for the main level and again inside each strl list. ChooseVideoStream works
 * on that result; FramePeriodMs takes a scale and rate such as a stream header holds.
 */
#include "source/avi_headers.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <limits>

namespace frameloom {
namespace {

// The header list of real files is a few kilobytes; anything far larger is
// not a header list we want to hold in memory.
enum : qint64 { kMaxHeaderListBytes = 4 * 1024 * 1024 };
// The strh and avih values are the least sizes accepted, and they cover every offset read from
// those chunks: ParseStrh ends at byte 36, the avih fields at byte 28.
enum : int { kChunkHeaderBytes = 8, kListHeaderBytes = 12, kStrhBytes = 48, kAvihBytes = 40 };

// Unsigned bytes avoid sign extension, and the result does not depend on the host's byte order.
// The bytes R I F F give 0x46464952, the value FourCC builds.
std::uint32_t Le32(const char* p)
{
    const auto* u = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
}

std::uint16_t Le16(const char* p)
{
    const auto* u = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint16_t(u[0] | u[1] << 8);
}

// Walks the chunks of [begin, end), calling visit(id, data, size) for each;
// sizes are clipped to the bytes present and chunks are word aligned.
template <typename Visit> void ForEachChunk(const char* begin, const char* end, Visit visit)
{
    const char* p = begin;
    while (end - p >= kChunkHeaderBytes) {
        const std::uint32_t id = Le32(p);
        const std::uint64_t declared = Le32(p + 4);
        const char* data = p + kChunkHeaderBytes;
        // A chunk declaring 100 bytes with 20 left is visited with 20, so visitors must check size
        // before reading.
        const std::uint64_t size = std::min<std::uint64_t>(declared, std::uint64_t(end - data));
        visit(id, data, size);
        // An odd size is followed by a pad byte: size 5 moves on by 6. When the last chunk lacks
        // its pad byte, p lands one past end and the walk stops.
        p = data + size + (size & 1);
        if (p > end)
            break;
    }
}

AviStreamHeader ParseStrh(const char* d)
{
    AviStreamHeader h;
    h.type = Le32(d);
    h.handler = Le32(d + 4);
    h.flags = Le32(d + 8);
    h.priority = Le16(d + 12);
    h.language = Le16(d + 14);
    h.initialFrames = Le32(d + 16);
    h.scale = Le32(d + 20);
    h.rate = Le32(d + 24);
    h.start = Le32(d + 28);
    h.length = Le32(d + 32);
    return h;
}

}  // namespace

std::optional<AviHeaders> ReadAviHeaders(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray riff = file.read(kListHeaderBytes);
    if (riff.size() != kListHeaderBytes || Le32(riff.constData()) != FourCC('R', 'I', 'F', 'F')
        || Le32(riff.constData() + 8) != FourCC('A', 'V', 'I', ' '))
        return std::nullopt;

    // The hdrl list is the first list of the file, but tolerate junk before it.
    QByteArray hdrl;
    while (!file.atEnd()) {
        const QByteArray head = file.read(kChunkHeaderBytes);
        if (head.size() != kChunkHeaderBytes)
            return std::nullopt;
        const std::uint32_t id = Le32(head.constData());
        // Held in 64 bits, so sizes above 2 GB stay positive and the seek sums cannot overflow.
        const qint64 size = Le32(head.constData() + 4);
        if (id == FourCC('L', 'I', 'S', 'T')) {
            const QByteArray type = file.read(4);
            if (type.size() != 4)
                return std::nullopt;
            if (Le32(type.constData()) == FourCC('h', 'd', 'r', 'l')) {
                if (size - 4 > kMaxHeaderListBytes)
                    return std::nullopt;
                // size includes the four type bytes already read. A file cut short yields fewer
                // bytes here, and the walk stays within them; a size of 4 or less gives an empty
                // list, refused below.
                hdrl = file.read(std::max<qint64>(size - 4, 0));
                break;
            }
            if (Le32(type.constData()) == FourCC('m', 'o', 'v', 'i'))
                return std::nullopt;  // frames before any header
            if (!file.seek(file.pos() + size - 4 + (size & 1)))
                return std::nullopt;
        } else if (!file.seek(file.pos() + size + (size & 1))) {
            return std::nullopt;
        }
    }
    if (hdrl.isEmpty())
        return std::nullopt;

    AviHeaders headers;
    bool haveMain = false;
    const char* begin = hdrl.constData();
    ForEachChunk(begin, begin + hdrl.size(), [&](std::uint32_t id, const char* data, std::uint64_t size) {
        if (id == FourCC('a', 'v', 'i', 'h') && size >= kAvihBytes) {
            headers.microSecPerFrame = Le32(data);
            headers.totalFrames = Le32(data + 16);
            headers.streamCount = Le32(data + 24);
            haveMain = true;
        } else if (id == FourCC('L', 'I', 'S', 'T') && size >= 4 && Le32(data) == FourCC('s', 't', 'r', 'l')) {
            // A strl without a readable strh still takes a stream index.
            AviStreamHeader stream;
            ForEachChunk(data + 4, data + size, [&](std::uint32_t sid, const char* sdata, std::uint64_t ssize) {
                if (sid == FourCC('s', 't', 'r', 'h') && ssize >= kStrhBytes)
                    stream = ParseStrh(sdata);
            });
            // A default entry has type 0, so ChooseVideoStream passes over it while later indices
            // stay right.
            headers.streams.push_back(stream);
        }
    });
    if (!haveMain)
        return std::nullopt;
    return headers;
}

int ChooseVideoStream(const AviHeaders& headers)
{
    int chosen = -1;
    for (int i = 0; i < int(headers.streams.size()); ++i) {
        const AviStreamHeader& s = headers.streams[size_t(i)];
        if (s.type != kStreamTypeVideo)
            continue;
        // The strict comparison keeps the first on ties: priorities 2, 1, 1 choose index 1.
        if (chosen < 0 || s.priority < headers.streams[size_t(chosen)].priority)
            chosen = i;
    }
    return chosen;
}

std::optional<std::uint32_t> FramePeriodMs(std::uint32_t scale, std::uint32_t rate)
{
    if (rate == 0)
        return std::nullopt;
    // Rounds down: scale 1001 and rate 30000 give 1001000 / 30000 = 33. A large scale with a small
    // rate can exceed 32 bits, hence the cap below.
    const std::uint64_t period = std::uint64_t(scale) * 1000u / rate;
    return std::uint32_t(std::min<std::uint64_t>(period, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace frameloom
