#include "source/bmp_decoder.h"

#include "engine/imaging_engine.h"
#include "fileio/regular_file.h"
#include "source/still_budget.h"

#include <QFile>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

namespace frameloom {
namespace {

enum : int {
    kFileHeaderBytes = 14,
    kCoreHeaderBytes = 12,  // OS/2 header: 16-bit sizes
    kInfoHeaderBytes = 40,
};
enum : std::uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3 };

std::uint32_t Le32(const QByteArray& b, int at)
{
    const auto* u = reinterpret_cast<const std::uint8_t*>(b.constData() + at);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
}

std::uint16_t Le16(const QByteArray& b, int at)
{
    const auto* u = reinterpret_cast<const std::uint8_t*>(b.constData() + at);
    return std::uint16_t(u[0] | u[1] << 8);
}

// Reads a run-length coded BMP's codes to see whether they reach the end of
// the picture (its end code, or past its last row) before the file ends:
// Qt's reader fills whatever a file cut short lacks and reports success.
bool RleReachesTheEnd(QFile& file, std::uint32_t dataOffset, qint64 height, bool fourBits)
{
    if (!file.seek(dataOffset))
        return false;
    constexpr qint64 kChunkBytes = 64 * 1024;
    QByteArray chunk;
    qsizetype at = 0;
    const auto next = [&](std::uint8_t& byte) {
        if (at == chunk.size()) {
            chunk = file.read(kChunkBytes);
            at = 0;
            if (chunk.isEmpty())
                return false;
        }
        byte = std::uint8_t(chunk[at++]);
        return true;
    };
    const auto skip = [&](qint64 bytes) {
        std::uint8_t ignored = 0;
        for (qint64 i = 0; i < bytes; ++i)
            if (!next(ignored))
                return false;
        return true;
    };
    qint64 row = 0;
    std::uint8_t count = 0;
    std::uint8_t code = 0;
    while (row < height) {
        if (!next(count) || !next(code))
            return false;
        if (count != 0)
            continue;  // a run of count pixels
        if (code == 0) {
            ++row;  // end of line
        } else if (code == 1) {
            return true;  // end of picture
        } else if (code == 2) {
            std::uint8_t across = 0;
            std::uint8_t down = 0;
            if (!next(across) || !next(down))
                return false;
            row += down;
        } else {
            // code pixels given one by one, padded to a whole 16-bit word.
            const qint64 bytes = fourBits ? (code + 1) / 2 : code;
            if (!skip(bytes + (bytes & 1)))
                return false;
        }
    }
    return true;
}

// Qt's reader makes a picture of 1 or 8 bits a pixel for 8 bits or fewer,
// which the conversion to 24 bits then copies; deeper files it reads at 32
// bits, which convert in place. What both hold at once, per pixel:
qint64 DecodeBytesPerPixel(int bits)
{
    return bits <= 8 ? 1 + 3 : 4;
}

// Checks the header ourselves: Qt's reader neither tells a huge picture from
// a broken one nor notices uncompressed pixel rows missing at the end.
DecodeStatus CheckHeader(QFile& file, QString* reason)
{
    const auto fail = [reason](DecodeStatus status, const QString& why) {
        *reason = why;
        return status;
    };
    const QByteArray head = file.read(kFileHeaderBytes + kInfoHeaderBytes);
    if (head.size() < kFileHeaderBytes + kCoreHeaderBytes || head[0] != 'B' || head[1] != 'M')
        return fail(DecodeStatus::NotThisFormat, QStringLiteral("not a BMP file"));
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
        return fail(DecodeStatus::NotThisFormat, QStringLiteral("a BMP header of %1 bytes").arg(headerSize));
    }
    if (width <= 0 || height <= 0)
        return fail(DecodeStatus::Damaged, QStringLiteral("damaged BMP header: %1 x %2 pixels").arg(width).arg(height));
    if (!IsAcceptablePictureSize(width, height))
        return fail(DecodeStatus::TooLarge, PictureSizeBeyondLimits(width, height));
    const qint64 decodeBytes = width * height * DecodeBytesPerPixel(bits);
    if (decodeBytes > kStillDecodeBudgetBytes)
        return fail(DecodeStatus::TooLarge, DecodeBeyondBudget(width, height, decodeBytes));
    if ((compression == kBiRgb || compression == kBiBitfields) && bits > 0 && bits <= 32) {
        const qint64 stride = ((width * bits + 31) / 32) * 4;
        if (qint64(dataOffset) + stride * height > file.size())
            return fail(DecodeStatus::Damaged, QStringLiteral("the BMP file ends before its last pixel row"));
    }
    if ((compression == kBiRle8 && bits == 8) || (compression == kBiRle4 && bits == 4)) {
        if (!RleReachesTheEnd(file, dataOffset, height, compression == kBiRle4))
            return fail(DecodeStatus::Damaged,
                        QStringLiteral("the BMP file ends before the end of its run-length codes"));
    }
    return DecodeStatus::Ok;
}

}  // namespace

DecodeStatus DecodeBmp(const QString& fileName, QImage* out, QString* reason)
{
    QString why;
    const auto fail = [&](DecodeStatus status) {
        if (reason != nullptr)
            *reason = why;
        return status;
    };
    QFile file(fileName);
    const FileResult opened = OpenRegularFile(file);
    if (!opened) {
        why = opened.reason;
        return fail(DecodeStatus::Unreadable);
    }
    const DecodeStatus header = CheckHeader(file, &why);
    if (header != DecodeStatus::Ok)
        return fail(header);
    file.seek(0);
    QImageReader reader(&file, "bmp");
    // Our own budget governs, not Qt's smaller default allocation limit.
    reader.setAllocationLimit(int(kStillDecodeBudgetBytes / (1024 * 1024)));
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) {
        why = QStringLiteral("damaged BMP data: %1").arg(reader.errorString());
        return fail(DecodeStatus::Damaged);
    }
    // In place where Qt can (32 bits to 24), so no second picture is held.
    picture.convertTo(QImage::Format_RGB888);
    if (picture.isNull() || picture.format() != QImage::Format_RGB888) {
        why = QStringLiteral("out of memory");
        return fail(DecodeStatus::TooLarge);
    }
    *out = std::move(picture);
    return DecodeStatus::Ok;
}

}  // namespace frameloom
