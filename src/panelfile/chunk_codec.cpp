/*
 * Converts between palette-index pictures and single PNG image-data chunks. Encoding prefixes each
 * row with a filter byte, deflates the rows with zlib or Zopfli, and appends length, type, data
 * and checksum to the output. Decoding checks the record's length and type, builds a complete PNG
 * stream around it in memory and lets libpng verify and unpack that. The record has no size or
 * palette of its own, so the reader has to be given the picture's width, height and colours.
 */
#include "panelfile/chunk_codec.h"

#include <png.h>
#include <zlib.h>
#include <zopfli/zopfli.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace frameloom {

namespace {

constexpr char kChunkType[4] = {'I', 'D', 'A', 'T'};
constexpr std::uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// This chunk has no data, so its checksum is constant and the whole chunk can be stored
// ready-made.
constexpr std::uint8_t kEndChunk[12] = {0x00, 0x00, 0x00, 0x00, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

enum PngHeaderValues : int {
    kHeaderDataBytes = 13,
    kBitDepth = 8,
    kColourTypePalette = 3,
    kPaletteChunkBytes = 768,
    kFilterNone = 0,
};

// Largest picture a record may describe; the kinds only use 256 × 64 and
// 64 × 64, this just keeps the row buffer arithmetic far from overflow.
constexpr int kMaxChunkSide = 4096;

// PNG stores integers most significant byte first: 780 is appended as 00 00 03 0C.
void AppendU32(QByteArray& out, std::uint32_t value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

// The chunk checksum of PNG (CRC-32, polynomial 0xEDB88320, preset and
// result complemented) over bytes: zlib's crc32 is that checksum.
std::uint32_t ChunkCrc(const char* bytes, std::size_t length)
{
    return std::uint32_t(crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes), length));
}

void AppendChunk(QByteArray& out, const char type[4], const std::uint8_t* data, std::uint32_t length)
{
    AppendU32(out, length);
    // Taken after the length is written, because the checksum covers type and data but not the
    // length field; hence also the + 4 below.
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), qsizetype(length));
    AppendU32(out, ChunkCrc(out.constData() + start, std::size_t(length) + 4));
}

// Overwrites four bytes that must already exist at the given offset; used for a length that is
// known only after the data has been written.
void PatchU32(QByteArray& out, qsizetype at, std::uint32_t value)
{
    out[at] = char(value >> 24);
    out[at + 1] = char(value >> 16);
    out[at + 2] = char(value >> 8);
    out[at + 3] = char(value);
}

// ---- libpng over a memory buffer ------------------------------------------

struct MemorySource {
    const std::uint8_t* data;
    std::size_t size;
    // Never exceeds size, so size - position in ReadFromMemory cannot wrap around.
    std::size_t position;
};

// Carries libpng's message out of the longjmp to the caller. A plain array keeps it free of
// destructors and allocations on that path.
struct DecodeContext {
    char message[200];
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when enough bytes are left.
    if (length > source->size - source->position)
        png_error(png, "stored picture ends early");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

// libpng requires that its error handler never returns; the jump lands in the setjmp branch of
// DecodeWithLibpng. Messages longer than 199 characters are cut.
void OnPngError(png_structp png, png_const_charp message)
{
    auto* context = static_cast<DecodeContext*>(png_get_error_ptr(png));
    std::snprintf(context->message, sizeof context->message, "%s", message);
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// Kept free of objects with destructors: libpng leaves it by longjmp.
bool DecodeWithLibpng(const std::uint8_t* stream, std::size_t streamSize, int width, int height, std::uint8_t* pixels,
                      png_bytep* rows, DecodeContext* context)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, context, OnPngError, OnPngWarning);
    if (png == nullptr) {
        std::snprintf(context->message, sizeof context->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(context->message, sizeof context->message, "out of memory");
        return false;
    }
    MemorySource source{stream, streamSize, 0};
    // Errors raised by the libpng calls below come back here. png and info got their values before
    // setjmp and are not changed until they are destroyed, so both can still be relied on in this
    // branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // The header is ours, but keep libpng from ever allocating for more.
    png_set_user_limits(png, png_uint_32(width), png_uint_32(height));
    // Damaged data (extra or missing image bytes) is an error, not a warning.
    png_set_benign_errors(png, 0);
    png_set_read_fn(png, &source, ReadFromMemory);
    png_read_info(png, info);
    // The row pointers set up below assume one byte per pixel and exactly width bytes per row, so
    // the header has to match before any row is read.
    if (png_get_image_width(png, info) != png_uint_32(width) || png_get_image_height(png, info) != png_uint_32(height)
        || png_get_bit_depth(png, info) != kBitDepth || png_get_color_type(png, info) != kColourTypePalette) {
        std::snprintf(context->message, sizeof context->message, "unexpected picture header");
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    for (int y = 0; y < height; ++y)
        rows[y] = pixels + std::size_t(y) * std::size_t(width);
    png_read_image(png, rows);
    // Reading the end checks the image chunk's checksum and its trailing data.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void SetReason(QString* reason, const QString& text)
{
    if (reason != nullptr)
        *reason = text;
}

// Zopfli hands back its whole stream in one buffer (malloc'ed) rather than
// through zlib's fixed buffer; it is only used when a file would otherwise be
// refused, so the extra copy of a few kilobytes does not matter.
bool AppendZopfliData(const std::vector<std::uint8_t>& filtered, QByteArray& output, qsizetype start)
{
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    options.numiterations = kZopfliIterations;
    options.blocksplittingmax = kZopfliMaxBlocks;
    // Zopfli appends to the buffer it is given, so it has to start as null with size 0.
    unsigned char* stream = nullptr;
    std::size_t streamSize = 0;
    ZopfliCompress(&options, ZOPFLI_FORMAT_ZLIB, filtered.data(), filtered.size(), &stream, &streamSize);
    // 0x7FFFFFFF is the largest chunk length PNG allows. Truncating to start also removes the
    // length placeholder and the type that the caller has already appended.
    if (stream == nullptr || streamSize == 0 || streamSize > 0x7FFFFFFFu) {
        std::free(stream);
        output.truncate(start);
        return false;
    }
    output.append(reinterpret_cast<const char*>(stream), qsizetype(streamSize));
    std::free(stream);
    // start + 4 skips the length field, and streamSize + 4 counts the type together with the data.
    const std::uint32_t crc = ChunkCrc(output.constData() + start + 4, streamSize + 4);
    PatchU32(output, start, std::uint32_t(streamSize));
    AppendU32(output, crc);
    return true;
}

}  // namespace

bool EncodeChunkPicture(const IndexedRows& picture, QByteArray& output, DeflateEffort effort)
{
    if (picture.top == nullptr || picture.width <= 0 || picture.height <= 0 || picture.width > kMaxChunkSide
        || picture.height > kMaxChunkSide)
        return false;

    // One extra byte per row for the filter type: a 256 x 64 picture gives 257 * 64 = 16448 bytes
    // to deflate.
    const std::size_t rowBytes = std::size_t(picture.width) + 1;
    std::vector<std::uint8_t> filtered;
    try {
        filtered.resize(rowBytes * std::size_t(picture.height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* row = filtered.data() + rowBytes * std::size_t(y);
        row[0] = kFilterNone;
        std::memcpy(row + 1, picture.Row(y), std::size_t(picture.width));
    }

    // Every later failure truncates back to this offset, so records already in output survive
    // untouched.
    const qsizetype start = output.size();
    AppendU32(output, 0);  // length, patched below
    output.append(kChunkType, 4);

    if (effort == DeflateEffort::Zopfli)
        return AppendZopfliData(filtered, output, start);

    // Zeroing leaves the allocator fields null, which makes deflateInit use zlib's own allocation
    // functions.
    z_stream zs{};
    const int level = effort == DeflateEffort::Maximum ? Z_BEST_COMPRESSION : Z_DEFAULT_COMPRESSION;
    if (deflateInit(&zs, level) != Z_OK) {
        output.truncate(start);
        return false;
    }
    std::uint8_t buffer[kDeflateBufferBytes];
    zs.next_in = filtered.data();
    zs.avail_in = uInt(filtered.size());
    zs.next_out = buffer;
    zs.avail_out = kDeflateBufferBytes;

    // The checksum starts with the type bytes and then grows with each flushed buffer, so the
    // finished record need not be read again.
    uLong crc = crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(kChunkType), 4);
    std::uint32_t length = 0;
    // Appending, checksum, length and buffer reset belong together: every byte that leaves the
    // buffer must be counted in all of them.
    auto flushBuffer = [&](std::size_t bytes) {
        output.append(reinterpret_cast<const char*>(buffer), qsizetype(bytes));
        crc = crc32_z(crc, buffer, bytes);
        length += std::uint32_t(bytes);
        zs.next_out = buffer;
        zs.avail_out = kDeflateBufferBytes;
    };

    for (;;) {
        // Once all input is taken, Z_FINISH is repeated until Z_STREAM_END. Z_OK at that stage
        // means the buffer ran full, and it is emptied below before the next call, so deflate can
        // always make progress.
        const int result = deflate(&zs, zs.avail_in > 0 ? Z_NO_FLUSH : Z_FINISH);
        if (result != Z_OK && result != Z_STREAM_END) {
            deflateEnd(&zs);
            output.truncate(start);
            return false;
        }
        if (zs.avail_out == 0)
            flushBuffer(kDeflateBufferBytes);
        if (result == Z_STREAM_END)
            break;
    }
    // Writes the remainder: a 2500-byte stream leaves as 1024, 1024 and 452 bytes. If the last
    // call filled the buffer exactly, the loop has already flushed and reset it, and this appends
    // nothing.
    flushBuffer(kDeflateBufferBytes - zs.avail_out);
    deflateEnd(&zs);

    PatchU32(output, start, length);
    AppendU32(output, std::uint32_t(crc));
    return true;
}

namespace {

// One picture record: its length and the type, data and checksum after it,
// the sizes checked before anything is allocated. *ended is set when the file
// ends within the record.
std::optional<QByteArray> ReadChunkRecord(ByteReader& input, int width, int height, std::uint32_t& length,
                                          QString* reason, bool* ended)
{
    if (!input.ReadU32(length)) {
        *ended = true;
        SetReason(reason, QStringLiteral("file ends before the picture record"));
        return std::nullopt;
    }
    // Checked before anything is allocated: a sparse file may hold gigabytes
    // of zeros behind a record length that claims them.
    if (qint64(length) > MaxChunkDataBytes(width, height)) {
        // The + 12 adds the length, type and checksum fields to the data bytes. For 256 x 64 the
        // limit is 4 * 64 * 257 = 65792 data bytes, reported as 65804. The reader has already
        // moved past the length field at this point.
        SetReason(reason, QStringLiteral("picture record of %1 bytes is longer than any %2 x %3 picture "
                                         "needs (at most %4 bytes)")
                              .arg(qint64(length) + 12)
                              .arg(width)
                              .arg(height)
                              .arg(MaxChunkDataBytes(width, height) + 12));
        return std::nullopt;
    }
    // Type, data and checksum must all still be in the file.
    if (qint64(length) + 8 > input.Remaining()) {
        *ended = true;
        SetReason(reason,
                  QStringLiteral("picture record of %1 bytes runs past the end of the file").arg(qint64(length) + 12));
        return std::nullopt;
    }
    QByteArray chunk;
    // The bytes were counted as present above, so a failure here is a device error and *ended
    // stays false.
    if (!input.Read(qint64(length) + 8, chunk)) {
        SetReason(reason, QStringLiteral("cannot read the picture record"));
        return std::nullopt;
    }
    // Only the type is compared here; the stored checksum stays in the chunk for libpng to verify.
    if (std::memcmp(chunk.constData(), kChunkType, 4) != 0) {
        SetReason(reason, QStringLiteral("picture record is not an image-data chunk"));
        return std::nullopt;
    }
    return chunk;
}

// The PNG stream libpng reads: signature, a header of the picture's size, the
// device palette, the record and the end chunk.
QByteArray PngStreamOf(int width, int height, const ChannelPalette& colours, std::uint32_t length,
                       const QByteArray& chunk)
{
    QByteArray stream;
    // Signature 8, header chunk 13 + 12, palette chunk 768 + 12, the record's length field 4, the
    // rest of the record, and the end chunk 12.
    stream.reserve(8 + 25 + 780 + 4 + chunk.size() + 12);
    stream.append(reinterpret_cast<const char*>(kPngSignature), 8);
    // The three closing zeros select deflate compression, the standard filter method and no
    // interlacing.
    std::uint8_t header[kHeaderDataBytes] = {std::uint8_t(width >> 24),
                                             std::uint8_t(width >> 16),
                                             std::uint8_t(width >> 8),
                                             std::uint8_t(width),
                                             std::uint8_t(height >> 24),
                                             std::uint8_t(height >> 16),
                                             std::uint8_t(height >> 8),
                                             std::uint8_t(height),
                                             kBitDepth,
                                             kColourTypePalette,
                                             0,
                                             0,
                                             0};
    AppendChunk(stream, "IHDR", header, kHeaderDataBytes);
    std::uint8_t palette[kPaletteChunkBytes];
    for (int i = 0; i < kDevicePaletteSize; ++i) {
        palette[3 * i] = colours[i].r;
        palette[3 * i + 1] = colours[i].g;
        palette[3 * i + 2] = colours[i].b;
    }
    AppendChunk(stream, "PLTE", palette, kPaletteChunkBytes);
    // ReadChunkRecord returns the chunk without its length field, so that goes in front again. The
    // stored checksum follows unchanged; recomputing it would hide damage.
    AppendU32(stream, length);
    stream.append(chunk);
    stream.append(reinterpret_cast<const char*>(kEndChunk), 12);
    return stream;
}

}  // namespace

std::optional<QImage> DecodeChunkIndices(ByteReader& input, int width, int height, const ChannelPalette& colours,
                                         QString* reason, bool* endOfInput)
{
    // Tracked locally because endOfInput may be null. The caller's flag is cleared first, so
    // failures unrelated to the input's end leave it false.
    bool ended = false;
    if (endOfInput != nullptr)
        *endOfInput = false;
    if (width <= 0 || height <= 0 || width > kMaxChunkSide || height > kMaxChunkSide) {
        SetReason(reason, QStringLiteral("unsupported picture size"));
        return std::nullopt;
    }
    std::uint32_t length = 0;
    const std::optional<QByteArray> chunk = ReadChunkRecord(input, width, height, length, reason, &ended);
    if (!chunk) {
        if (endOfInput != nullptr)
            *endOfInput = ended;
        return std::nullopt;
    }
    const QByteArray stream = PngStreamOf(width, height, colours, length, *chunk);

    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height));
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    DecodeContext context{};
    if (!DecodeWithLibpng(reinterpret_cast<const std::uint8_t*>(stream.constData()), std::size_t(stream.size()), width,
                          height, pixels.data(), rows.data(), &context)) {
        SetReason(reason, QStringLiteral("damaged picture record: %1").arg(QString::fromLatin1(context.message)));
        return std::nullopt;
    }

    QImage picture(width, height, QImage::Format_Indexed8);
    if (picture.isNull()) {
        SetReason(reason, QStringLiteral("out of memory"));
        return std::nullopt;
    }
    QList<QRgb> table(kDevicePaletteSize);
    for (int i = 0; i < kDevicePaletteSize; ++i)
        table[i] = ToEngineColour(colours[i]);
    picture.setColorTable(table);
    // QImage pads each scan line to a multiple of four bytes while pixels is tightly packed, so
    // the rows are copied one at a time.
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.scanLine(y), pixels.data() + std::size_t(y) * std::size_t(width), std::size_t(width));
    return picture;
}

std::optional<QImage> DecodeChunkPicture(ByteReader& input, int width, int height, const ChannelPalette& colours,
                                         QString* reason)
{
    std::optional<QImage> indexed = DecodeChunkIndices(input, width, height, colours, reason);
    if (!indexed)
        return std::nullopt;
    // The conversion looks each index up in the colour table that DecodeChunkIndices attached.
    return indexed->convertToFormat(QImage::Format_RGB888);
}

}  // namespace frameloom
