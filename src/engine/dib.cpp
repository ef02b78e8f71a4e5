// Packed device-independent bitmaps: a 40-byte information header, the
// colour table (256 entries of blue, green, red, 0 at 8 bits) and the rows,
// bottom row first, each padded to a multiple of 4 bytes. Numbers are
// little-endian.

#include "engine/imaging_engine.h"

#include "engine/picture_format.h"

#include <array>
#include <cstring>
#include <limits>
#include <new>

namespace frameloom {

namespace {

// Converts the engine's current picture to a packed DIB and back. GetDIB writes the header, an
// optional colour table and bottom-up rows into one zero-filled array. SetDIB reads in a fixed
// order: the header first, then the channel shifts, which also set the running offset, then the
// colour table, which moves that offset on to the pixels. Each step checks the byte count before
// reading and returns an engine code that SetDIB passes straight on, so the current picture is
// replaced only once everything has been accepted.
enum DibLayout : int {
    kInfoHeaderSize = 40,
    kCompressionRgb = 0,
    kCompressionBitfields = 3,
    kTableEntries = 256,
};

void Put16(QByteArray& out, int offset, uint16_t v)
{
    out[offset] = char(v & 0xFF);
    out[offset + 1] = char(v >> 8);
}
void Put32(QByteArray& out, int offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = char((v >> (8 * i)) & 0xFF);
}
uint32_t Get32(const uchar* p)
{
    // The top byte is widened to unsigned before its shift: as a promoted int, a value of 128 or
    // more shifted by 24 would reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Get16(const uchar* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

qint64 RowBytes(qint64 width, int bits)
{
    // Rounds the row's bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31)
    // / 32 = 4 words, so 16 bytes with 1 of padding.
    return ((width * bits + 31) / 32) * 4;
}

// The fields of a DIB's info header that SetDIB reads.
struct DibHeader {
    uint32_t headerSize = 0;
    qint64 width = 0;
    // Positive once the header has been accepted; the stored sign lives on in topDown.
    qint64 height = 0;
    bool topDown = false;
    int bits = 0;
    uint32_t compression = 0;
    // 0 stands for a full table of 256 at 8 bits.
    uint32_t clrUsed = 0;
};

int readDibHeader(const uchar* data, qint64 size, DibHeader& h)
{
    if (size < kInfoHeaderSize)
        return kEngineBadFormat;
    h.headerSize = Get32(data);
    if (h.headerSize < kInfoHeaderSize || h.headerSize > size)
        return kEngineBadFormat;
    // Going through qint32 keeps the sign, so a negative width is refused below instead of turning
    // into a huge positive one.
    h.width = qint32(Get32(data + 4));
    const qint64 rawHeight = qint32(Get32(data + 8));
    const int planes = Get16(data + 12);
    h.bits = Get16(data + 14);
    h.compression = Get32(data + 16);
    h.clrUsed = Get32(data + 32);
    h.topDown = rawHeight < 0;
    // The negation is done in 64 bits, because the lowest 32-bit height has no positive 32-bit
    // counterpart.
    h.height = h.topDown ? -rawHeight : rawHeight;
    if (planes != 1 || (h.bits != 8 && h.bits != 24 && h.bits != 32))
        return kEngineBadFormat;
    if (h.width <= 0 || h.height <= 0)
        return kEngineBadFormat;
    if (!IsAcceptablePictureSize(h.width, h.height))
        return kEngineTooLarge;
    return kEngineOk;
}

// The red, green and blue shifts of 32-bit pixels, and where the colour
// table or pixels start after the header.
int readChannelShifts(const uchar* data, qint64 size, const DibHeader& h, int shifts[3], qint64& offset)
{
    offset = h.headerSize;
    shifts[0] = 16;
    shifts[1] = 8;
    shifts[2] = 0;
    // The defaults above fit a pixel stored as blue, green, red and an unused byte, which is
    // 0x00RRGGBB once read little-endian.
    if (h.compression == kCompressionRgb)
        return kEngineOk;
    if (h.compression != kCompressionBitfields || h.bits != 32)
        return kEngineBadFormat;
    // The masks follow a 40-byte header; larger headers hold them at the
    // same place, inside.
    const qint64 masksAt = kInfoHeaderSize;
    // The three masks take 12 bytes, so the data must hold at least 52.
    if (masksAt + 12 > size)
        return kEngineBadFormat;
    const uint32_t masks[3] = {Get32(data + masksAt), Get32(data + masksAt + 4), Get32(data + masksAt + 8)};
    for (int i = 0; i < 3; ++i) {
        switch (masks[i]) {
        case 0xFF0000u:
            shifts[i] = 16;
            break;
        case 0x00FF00u:
            shifts[i] = 8;
            break;
        case 0x0000FFu:
            shifts[i] = 0;
            break;
        case 0xFF000000u:
            shifts[i] = 24;
            break;
        default:
            return kEngineBadFormat;  // only whole-byte channels
        }
    }
    // After a 40-byte header the masks are extra data and the next part starts at 52; a larger
    // header's own size already covers them.
    if (h.headerSize == kInfoHeaderSize)
        offset += 12;
    return kEngineOk;
}

// An 8-bit DIB's colour table, at offset; offset moves past it.
int readColourTable(const uchar* data, qint64 size, const DibHeader& h, qint64& offset, QList<QRgb>& table)
{
    // The count stays unsigned on its way to 64 bits, so a huge value fails the limit below and
    // cannot pass as negative.
    const qint64 entries = h.clrUsed == 0 ? 256 : h.clrUsed;
    if (entries > 256 || offset + entries * 4 > size)
        return kEngineBadFormat;
    for (qint64 i = 0; i < entries; ++i) {
        const uchar* e = data + offset + 4 * i;
        table.push_back(qRgb(e[2], e[1], e[0]));
    }
    offset += entries * 4;
    return kEngineOk;
}

// The rows into the picture, top row first.
void copyDibRows(const uchar* pixels, qint64 stride, const DibHeader& h, const int shifts[3], QImage& p)
{
    for (qint64 y = 0; y < h.height; ++y) {
        // A bottom-up DIB is read from its last row: with a height of 3, picture row 0 comes from
        // stored row 2.
        const uchar* s = pixels + (h.topDown ? y : h.height - 1 - y) * stride;
        uchar* d = p.scanLine(int(y));
        if (h.bits == 8) {
            // Only the pixels are copied, since padding may differ between the DIB's rows and the
            // picture's.
            std::memcpy(d, s, size_t(h.width));
        } else if (h.bits == 24) {
            for (qint64 x = 0; x < h.width; ++x) {
                d[3 * x] = s[3 * x + 2];
                d[3 * x + 1] = s[3 * x + 1];
                d[3 * x + 2] = s[3 * x];
            }
        } else {
            for (qint64 x = 0; x < h.width; ++x) {
                const uint32_t v = Get32(s + 4 * x);
                // The cast keeps the low byte of the shifted value: 0x00102030 with shifts 16, 8
                // and 0 gives red 0x10, green 0x20 and blue 0x30. The byte no shift selects is
                // dropped.
                d[3 * x] = uchar(v >> shifts[0]);
                d[3 * x + 1] = uchar(v >> shifts[1]);
                d[3 * x + 2] = uchar(v >> shifts[2]);
            }
        }
    }
}

}  // namespace

// An empty array is the only sign of failure: no picture, a result over the size limit, or no
// memory.
QByteArray ImagingEngine::GetDIB() const
{
    const QImage& p = Bitmap();
    if (p.isNull())
        return QByteArray();
    // Whatever is not Indexed8 is read below as three bytes a pixel, red first, so it has to be
    // laid out as RGB888.
    const bool indexed = p.format() == QImage::Format_Indexed8;
    const int bits = indexed ? 8 : 24;
    const qint64 stride = RowBytes(p.width(), bits);
    const qint64 tableBytes = indexed ? kTableEntries * 4 : 0;
    const qint64 imageBytes = stride * p.height();
    const qint64 total = kInfoHeaderSize + tableBytes + imageBytes;
    // Checked in 64 bits before total is narrowed to int for the allocation.
    if (total > std::numeric_limits<int>::max() / 2)
        return QByteArray();
    QByteArray out;
    try {
        // The zero fill also sets the row padding, which the loops below never write.
        out = QByteArray(int(total), '\0');
    } catch (const std::bad_alloc&) {
        return QByteArray();
    }
    Put32(out, 0, kInfoHeaderSize);
    Put32(out, 4, uint32_t(p.width()));
    Put32(out, 8, uint32_t(p.height()));  // positive: bottom-up
    Put16(out, 12, 1);
    Put16(out, 14, uint16_t(bits));
    Put32(out, 16, kCompressionRgb);
    Put32(out, 20, uint32_t(imageBytes));
    Put32(out, 24, 2835);  // 72 dpi
    Put32(out, 28, 2835);
    // The table is written with all 256 entries even when the picture's own is shorter, and the
    // pixel offset relies on that length.
    Put32(out, 32, indexed ? kTableEntries : 0);
    Put32(out, 36, 0);
    uchar* data = reinterpret_cast<uchar*>(out.data());
    if (indexed) {
        const std::array<QRgb, 256> table = PaddedColorTable(p);
        for (int i = 0; i < kTableEntries; ++i) {
            uchar* e = data + kInfoHeaderSize + 4 * i;
            e[0] = uchar(qBlue(table[size_t(i)]));
            e[1] = uchar(qGreen(table[size_t(i)]));
            e[2] = uchar(qRed(table[size_t(i)]));
            e[3] = 0;
        }
    }
    uchar* pixels = data + kInfoHeaderSize + tableBytes;
    for (int y = 0; y < p.height(); ++y) {
        const uchar* s = p.constScanLine(y);
        uchar* d = pixels + (p.height() - 1 - y) * stride;
        if (indexed) {
            std::memcpy(d, s, size_t(p.width()));
        } else {
            for (int x = 0; x < p.width(); ++x) {
                d[3 * x] = s[3 * x + 2];
                d[3 * x + 1] = s[3 * x + 1];
                d[3 * x + 2] = s[3 * x];
            }
        }
    }
    return out;
}

int ImagingEngine::SetDIB(const QByteArray& dib)
{
    const qint64 size = dib.size();
    const uchar* data = reinterpret_cast<const uchar*>(dib.constData());
    DibHeader h;
    if (const int read = readDibHeader(data, size, h); read != kEngineOk)
        return read;
    qint64 offset = 0;
    int shifts[3];
    // Called at every depth, although only 32-bit pixels use the shifts: it also refuses
    // unsupported compression and sets the offset.
    if (const int read = readChannelShifts(data, size, h, shifts, offset); read != kEngineOk)
        return read;
    QList<QRgb> table;
    if (h.bits == 8) {
        if (const int read = readColourTable(data, size, h, offset, table); read != kEngineOk)
            return read;
    }
    const qint64 stride = RowBytes(h.width, h.bits);
    // Every row must be there in full, the last one's padding included: 5 × 2 pixels at 24 bits
    // after a 40-byte header need 40 + 2 × 16 = 72 bytes.
    if (offset + stride * h.height > size)
        return kEngineBadFormat;

    QImage p(int(h.width), int(h.height), h.bits == 8 ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    // QImage reports a failed allocation by being null, not by throwing.
    if (p.isNull())
        return kEngineOutOfMemory;
    if (h.bits == 8) {
        // Indexes past a short table would read nothing: pad it with black.
        while (table.size() < 256)
            table.push_back(qRgb(0, 0, 0));
        p.setColorTable(table);
    }
    copyDibRows(data + offset, stride, h, shifts, p);
    current() = p;
    setSourceSize(p);
    return kEngineOk;
}

}  // namespace frameloom
