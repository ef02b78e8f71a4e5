#pragma once

// Bounded reading from a random-access device: every read states how many
// bytes it needs, and fails without reading when the device holds fewer. An
// end offset may bound the device further: bytes past it count as absent.

#include <QByteArray>
#include <QIODevice>

#include <cstdint>

namespace frameloom {

class ByteReader {
public:
    explicit ByteReader(QIODevice& device) : device_(device) {}
    // Nothing at or after offset end is read (end >= 0).
    ByteReader(QIODevice& device, qint64 end) : device_(device), end_(end) {}

    [[nodiscard]] qint64 Remaining() const;
    [[nodiscard]] qint64 Position() const { return device_.pos(); }
    // Reads exactly length bytes into out; false (out unchanged) otherwise.
    bool Read(qint64 length, QByteArray& out);
    bool Read(qint64 length, std::uint8_t* out);
    bool Skip(qint64 length);
    bool ReadU16(std::uint16_t& value);
    bool ReadU32(std::uint32_t& value);

private:
    QIODevice& device_;
    qint64 end_ = -1;  // -1: the device's end
};

}  // namespace frameloom
