#include "source/bmp_decoder.h"

#include "engine/imaging_engine.h"

#include <QFile>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

namespace frameloom {
namespace {

enum : int {
    kFileHeaderBytes = 14,
    kCoreHeaderBytes = 12,   // OS/2 header: 16-bit sizes
    kInfoHeaderBytes = 40,
};
enum : std::uint32_t { kBiRgb = 0, kBiBitfields = 3 };

std::uint32_t Le32(const QByteArray& b, int at)
{
    const auto* u = reinterpret_cast<const std::uint8_t*>(b.constData() + at);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 |
           std::uint32_t(u[3]) << 24;
}

std::uint16_t Le16(const QByteArray& b, int at)
{
    const auto* u = reinterpret_cast<const std::uint8_t*>(b.constData() + at);
    return std::uint16_t(u[0] | u[1] << 8);
}

// Checks the header ourselves: Qt's reader neither tells a huge picture from
// a broken one nor notices uncompressed pixel rows missing at the end.
DecodeStatus CheckHeader(QFile& file)
{
    const QByteArray head = file.read(kFileHeaderBytes + kInfoHeaderBytes);
    if (head.size() < kFileHeaderBytes + kCoreHeaderBytes || head[0] != 'B' || head[1] != 'M')
        return DecodeStatus::NotThisFormat;
    const std::uint32_t dataOffset = Le32(head, 10);
    const std::uint32_t headerSize = Le32(head, 14);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    std::uint32_t compression = kBiRgb;
    if (headerSize == kCoreHeaderBytes) {
        width = Le16(head, 18);
        height = Le16(head, 20);
        bits = Le16(head, 24);
    } else if (headerSize >= kInfoHeaderBytes && head.size() >= kFileHeaderBytes + kInfoHeaderBytes) {
        width = std::int32_t(Le32(head, 18));
        height = std::llabs(std::int32_t(Le32(head, 22)));
        bits = Le16(head, 28);
        compression = Le32(head, 30);
    } else {
        return DecodeStatus::NotThisFormat;
    }
    if (width <= 0 || height <= 0)
        return DecodeStatus::Damaged;
    if (!IsAcceptablePictureSize(width, height))
        return DecodeStatus::TooLarge;
    if ((compression == kBiRgb || compression == kBiBitfields) && bits > 0 && bits <= 32) {
        const qint64 stride = ((width * bits + 31) / 32) * 4;
        if (qint64(dataOffset) + stride * height > file.size())
            return DecodeStatus::Damaged;
    }
    return DecodeStatus::Ok;
}

}  // namespace

DecodeStatus DecodeBmp(const QString& fileName, QImage* out)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return DecodeStatus::Unreadable;
    const DecodeStatus header = CheckHeader(file);
    if (header != DecodeStatus::Ok)
        return header;
    file.seek(0);
    QImageReader reader(&file, "bmp");
    // Our own size limit governs, not Qt's smaller default allocation limit.
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)));
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return DecodeStatus::Damaged;
    *out = picture.convertToFormat(QImage::Format_RGB888);
    return out->isNull() ? DecodeStatus::TooLarge : DecodeStatus::Ok;
}

}  // namespace frameloom
