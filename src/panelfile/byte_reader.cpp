/*
 * Reads byte runs and big-endian integers from a device, with Remaining as the single bound that
 * each read and skip is checked against first. A request that exceeds the bound fails before the
 * device position moves, so the caller can still tell where it stood.
 */
#include "panelfile/byte_reader.h"

#include <algorithm>

namespace frameloom {

qint64 ByteReader::Remaining() const
{
    // With end 100, a device of 80 bytes and position 30, 50 bytes remain; a position past the end
    // counts as 0.
    const qint64 end = end_ >= 0 ? std::min(end_, device_.size()) : device_.size();
    const qint64 left = end - device_.pos();
    return left > 0 ? left : 0;
}

bool ByteReader::Read(qint64 length, std::uint8_t* out)
{
    if (length < 0 || length > Remaining())
        return false;
    return device_.read(reinterpret_cast<char*>(out), length) == length;
}

bool ByteReader::Read(qint64 length, QByteArray& out)
{
    // Checked before allocating, so a stored length can never ask for more
    // memory than the device still holds.
    if (length < 0 || length > Remaining())
        return false;
    QByteArray bytes = device_.read(length);
    if (bytes.size() != length)
        return false;
    out = std::move(bytes);
    return true;
}

bool ByteReader::Skip(qint64 length)
{
    if (length < 0 || length > Remaining())
        return false;
    return device_.seek(device_.pos() + length);
}

bool ByteReader::ReadU16(std::uint16_t& value)
{
    std::uint8_t bytes[2];
    if (!Read(2, bytes))
        return false;
    value = std::uint16_t((bytes[0] << 8) | bytes[1]);
    return true;
}

bool ByteReader::ReadU32(std::uint32_t& value)
{
    std::uint8_t bytes[4];
    if (!Read(4, bytes))
        return false;
    // Each byte is widened before its shift, since a promoted int could not hold 0x80 << 24.
    value = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
            | std::uint32_t(bytes[3]);
    return true;
}

}  // namespace frameloom
