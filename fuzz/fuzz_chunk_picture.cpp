// DecodeChunkPicture alone: one record at the start of the input. The first
// byte picks the large (256 × 64) or small (64 × 64) size (bit 0), and
// whether the record's checksum is left as the input has it (bit 1); else it
// is recomputed over the record's type and data as a writer would, so
// mutated records reach the decompression instead of failing the checksum.

#include "fuzz_support.h"

#include "panelfile/chunk_codec.h"

#include <QBuffer>
#include <QtEndian>

#include <zlib.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    frameloom::fuzz::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace frameloom;
    if (size < 1)
        return 0;
    const bool large = (data[0] & 1) != 0;
    const bool keepChecksum = (data[0] & 2) != 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (!keepChecksum && bytes.size() >= 12) {
        const qint64 length = qFromBigEndian<std::uint32_t>(bytes.constData());
        if (length + 12 <= bytes.size()) {
            const uLong crc =
                crc32_z(0L, reinterpret_cast<const Bytef*>(bytes.constData() + 4), std::size_t(length) + 4);
            qToBigEndian(std::uint32_t(crc), bytes.data() + 8 + length);
        }
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ByteReader reader(buffer);
    ChannelPalette colours{};
    for (int i = 0; i < int(colours.size()); ++i)
        colours[size_t(i)] = ChannelColour{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)};
    QString reason;
    const int width = large ? 256 : 64;
    const auto picture = DecodeChunkPicture(reader, width, 64, colours, &reason);
    if (picture && (picture->width() != width || picture->height() != 64))
        __builtin_trap();
    // A record is never read past the bound of its picture size.
    if (reader.Position() > 4 + 8 + MaxChunkDataBytes(width, 64))
        __builtin_trap();
    if (!picture && reason.isEmpty())
        __builtin_trap();
    return 0;
}
