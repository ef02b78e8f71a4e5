// DecodeChunkPicture alone: one record at the start of the input; the first
// byte picks the large (256 × 64) or small (64 × 64) size.

#include "fuzz_support.h"

#include "panelfile/chunk_codec.h"

#include <QBuffer>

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
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ByteReader reader(buffer);
    ChannelPalette colours{};
    for (int i = 0; i < int(colours.size()); ++i)
        colours[size_t(i)] = ChannelColour{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)};
    QString reason;
    const auto picture = DecodeChunkPicture(reader, large ? 256 : 64, 64, colours, &reason);
    if (picture && (picture->width() != (large ? 256 : 64) || picture->height() != 64))
        __builtin_trap();
    return 0;
}
