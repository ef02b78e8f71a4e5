/*
 * Builds media files byte by byte whose headers promise far more pixels or frames than the bytes
 * they take. Small helpers write integers in a given byte order, PNG chunks with their checksums
 * and nested MP4 boxes; the public functions join these pieces and return the whole file in
 * memory. Size comes cheaply from repetition: a record or a one-pixel frame is appended many
 * times, one deflated row stands for a whole canvas, and an MP4 points its samples at the same
 * bytes. No state is kept between calls, so their order does not matter.
 */
#include "hostile_inputs.h"

#include <QtEndian>

#include <webp/encode.h>
#include <zlib.h>

#include <cstdint>

namespace frameloom::reliability {

namespace {

QByteArray Be32(std::uint32_t value)
{
    // qToBigEndian writes as many bytes as its argument's type has, so the buffer length must
    // match the parameter: 4 here, 2 in Be16.
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray Be16(std::uint16_t value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray Le16(std::uint16_t value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray Le24(std::uint32_t value)
{
    // Low byte first: 16382 (0x3FFE) becomes FE 3F 00. Bits above the lowest 24 are dropped.
    return QByteArray(1, char(value & 0xFF)) + char((value >> 8) & 0xFF) + char((value >> 16) & 0xFF);
}

QByteArray Le32(std::uint32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

std::uint32_t Crc(const QByteArray& bytes)
{
    return std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

QByteArray PngChunk(const char* type, const QByteArray& data)
{
    const QByteArray typeAndData = QByteArray(type, 4) + data;
    // The length counts the data alone, while the CRC covers the type and the data. An empty IEND
    // thus has length 0 and a CRC over its four letters.
    return Be32(std::uint32_t(data.size())) + typeAndData + Be32(Crc(typeAndData));
}

QByteArray Compressed(const QByteArray& raw)
{
    // The bound is the worst case, so the output always fits; compress2 then replaces length with
    // the bytes it really wrote, and the buffer is cut to that.
    uLongf length = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(length), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), 9);
    out.resize(qsizetype(length));
    return out;
}

// The zlib stream of row repeated count times, without compressing it count
// times: the row is deflated once as a block that stands alone (a full
// flush forgets the history), and a stream of such blocks is valid deflate.
QByteArray CompressedRepeatedRows(const QByteArray& row, int count)
{
    z_stream zs{};
    // Negative window bits give raw deflate with no zlib header or checksum; both are added by
    // hand below, once for the whole stream.
    deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray block(qsizetype(deflateBound(&zs, uLong(row.size())) + 16), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
    zs.avail_in = uInt(row.size());
    zs.next_out = reinterpret_cast<Bytef*>(block.data());
    zs.avail_out = uInt(block.size());
    // A full flush also ends on a byte boundary, which lets copies of the block be joined as plain
    // bytes. It does not mark the block as last.
    deflate(&zs, Z_FULL_FLUSH);
    block.resize(block.size() - qsizetype(zs.avail_out));
    deflateEnd(&zs);

    // The Adler-32 of the whole, doubled up from the row's own.
    const uLong rowAdler = adler32(1, reinterpret_cast<const Bytef*>(row.constData()), uInt(row.size()));
    // 1 is the Adler-32 of no bytes. Each set bit of count appends the power reached so far: for 5
    // (binary 101) total takes 1 row, then 4 more, while power doubles from 1 to 2 to 4 rows.
    uLong total = 1;
    uLong power = rowAdler;
    z_off_t powerLength = z_off_t(row.size());
    for (int left = count; left > 0; left >>= 1) {
        if (left & 1)
            total = adler32_combine(total, power, powerLength);
        power = adler32_combine(power, power, powerLength);
        powerLength *= 2;
    }

    QByteArray stream("\x78\xDA", 2);
    stream.reserve(2 + block.size() * count + 6);
    for (int i = 0; i < count; ++i)
        stream += block;
    stream += QByteArray("\x03\x00", 2);  // a last, empty block
    stream += Be32(std::uint32_t(total));
    return stream;
}

// An MP4 box.
QByteArray Box(const char* type, const QByteArray& payload)
{
    // The size field counts its own 4 bytes and the 4 of the type, so an empty box says 8.
    return Be32(std::uint32_t(8 + payload.size())) + QByteArray(type, 4) + payload;
}

QByteArray FullBox(const char* type, std::uint32_t versionAndFlags, const QByteArray& payload)
{
    // The version is the top byte and the flags are the low 24 bits, so a plain small number means
    // version 0 with those flags.
    return Box(type, Be32(versionAndFlags) + payload);
}

QByteArray IdentityMatrix()
{
    // The ones on the diagonal differ in form: the first two are 16.16 fixed point, the last is
    // 2.30.
    return Be32(0x00010000) + Be32(0) + Be32(0) + Be32(0) + Be32(0x00010000) + Be32(0) + Be32(0) + Be32(0)
           + Be32(0x40000000);
}

// An MP4 of one video track of codec (a sample entry's four letters) with
// samples samples of sampleBytes each, every one at offset dataOffset, 25 a
// second; the offset is that of the first byte after the moov box when
// negative.
QByteArray Mp4Moov(const char* codec, int width, int height, std::uint32_t samples, std::uint32_t sampleBytes,
                   std::uint32_t dataOffset)
{
    const std::uint32_t timescale = 1000;
    // 40 units of a 1000-unit second give the 25 frames a second; 1000000 samples last 40000000
    // units.
    const std::uint32_t delta = 40;
    const std::uint32_t duration = std::uint32_t(std::uint64_t(samples) * delta);
    const QByteArray mvhd =
        FullBox("mvhd", 0,
                Be32(0) + Be32(0) + Be32(timescale) + Be32(duration) + Be32(0x00010000) + Be16(0x0100)
                    + QByteArray(10, '\0') + IdentityMatrix() + QByteArray(24, '\0') + Be32(2));
    const QByteArray tkhd = FullBox("tkhd", 3,
                                    Be32(0) + Be32(0) + Be32(1) + Be32(0) + Be32(duration) + QByteArray(8, '\0')
                                        + Be16(0) + Be16(0) + Be16(0) + Be16(0) + IdentityMatrix()
                                        + Be32(std::uint32_t(width) << 16) + Be32(std::uint32_t(height) << 16));
    const QByteArray mdhd =
        FullBox("mdhd", 0, Be32(0) + Be32(0) + Be32(timescale) + Be32(duration) + Be16(0x55C4) + Be16(0));
    const QByteArray hdlr =
        FullBox("hdlr", 0, Be32(0) + QByteArray("vide") + QByteArray(12, '\0') + QByteArray("Video", 6));
    const QByteArray vmhd = FullBox("vmhd", 1, Be16(0) + QByteArray(6, '\0'));
    const QByteArray dinf = Box("dinf", FullBox("dref", 0, Be32(1) + FullBox("url ", 1, {})));
    const QByteArray entry =
        Box(codec, QByteArray(6, '\0') + Be16(1) + Be16(0) + Be16(0) + QByteArray(12, '\0') + Be16(std::uint16_t(width))
                       + Be16(std::uint16_t(height)) + Be32(0x00480000) + Be32(0x00480000) + Be32(0) + Be16(1)
                       + QByteArray(32, '\0') + Be16(0x0018) + Be16(0xFFFF));
    const QByteArray stsd = FullBox("stsd", 0, Be32(1) + entry);
    // With no samples the time and chunk tables must have zero entries, not one entry that covers
    // nothing.
    const QByteArray stts = FullBox("stts", 0, samples ? Be32(1) + Be32(samples) + Be32(delta) : Be32(0));
    // One sample per chunk, so the offset table below needs an entry for each sample.
    const QByteArray stsc = FullBox("stsc", 0, samples ? Be32(1) + Be32(1) + Be32(1) + Be32(1) : Be32(0));
    // A size that is not zero here holds for all samples, so no table of sizes follows.
    const QByteArray stsz = FullBox("stsz", 0, Be32(sampleBytes) + Be32(samples));
    QByteArray offsets;
    offsets.reserve(qsizetype(samples) * 4);
    const QByteArray offset = Be32(dataOffset);
    for (std::uint32_t i = 0; i < samples; ++i)
        offsets += offset;
    const QByteArray stco = FullBox("stco", 0, Be32(samples) + offsets);
    const QByteArray stbl = Box("stbl", stsd + stts + stsc + stsz + stco);
    const QByteArray minf = Box("minf", vmhd + dinf + stbl);
    const QByteArray mdia = Box("mdia", mdhd + hdlr + minf);
    const QByteArray trak = Box("trak", tkhd + mdia);
    return Box("moov", mvhd + trak);
}

QByteArray Mp4(const char* codec, int width, int height, std::uint32_t samples, const QByteArray& sample)
{
    const QByteArray ftyp = Box("ftyp", QByteArray("isom") + Be32(512) + QByteArray("isomiso2mp41"));
    const std::uint32_t sampleBytes = std::uint32_t(sample.size());
    // A first pass with offset 0 only measures the box. Offsets take 4 bytes whatever their value,
    // so the second pass has the same size and the offset computed from it stays right.
    const qsizetype moovBytes = Mp4Moov(codec, width, height, samples, sampleBytes, 0).size();
    // The 8 skips the header of the mdat box, so that samples start at its payload.
    const std::uint32_t dataOffset = std::uint32_t(ftyp.size() + moovBytes + 8);
    return ftyp + Mp4Moov(codec, width, height, samples, sampleBytes, dataOffset) + Box("mdat", sample);
}

}  // namespace

QByteArray ManySmallRecordsPanelFile(int records)
{
    QByteArray rows(64 * 257, '\0');  // each row its filter byte and 256 indices
    const QByteArray typeAndData = QByteArray("IDAT") + Compressed(rows);
    // The length leaves out the four letters of the type, as in PngChunk.
    const QByteArray record = Be32(std::uint32_t(typeAndData.size() - 4)) + typeAndData + Be32(Crc(typeAndData));
    // The count is stored in 16 bits, so records must be at most 65535 to agree with the loop
    // below.
    QByteArray file = QByteArray("pa", 2) + Be16(std::uint16_t(records)) + QByteArray(512, '\0');
    for (int i = 0; i < records; ++i)
        file += record;
    return file;
}

QByteArray HugeCanvasWebp(int side, int frames)
{
    const uint8_t pixel[4] = {0x80, 0x40, 0x20, 0xFF};
    uint8_t* encoded = nullptr;
    const size_t encodedBytes = WebPEncodeLosslessRGBA(pixel, 1, 1, 4, &encoded);
    // The encoder's own RIFF header (12 bytes) dropped: its VP8L chunk stays.
    const QByteArray frameChunk(reinterpret_cast<const char*>(encoded) + 12, qsizetype(encodedBytes) - 12);
    WebPFree(encoded);

    QByteArray body = "WEBP";
    // The canvas sides are stored less one: 16383 is written as 16382.
    body += QByteArray("VP8X") + Le32(10) + char(0x02) + QByteArray(3, '\0') + Le24(std::uint32_t(side - 1))
            + Le24(std::uint32_t(side - 1));
    body += QByteArray("ANIM") + Le32(6) + Le32(0) + Le16(0);
    for (int i = 0; i < frames; ++i) {
        // Position, then size less one, so the zeros mean a 1 x 1 frame at the top left corner,
        // shown for 100 ms.
        const QByteArray frame = Le24(0) + Le24(0) + Le24(0) + Le24(0) + Le24(100) + char(0) + frameChunk;
        body += QByteArray("ANMF") + Le32(std::uint32_t(frame.size())) + frame;
    }
    return QByteArray("RIFF") + Le32(std::uint32_t(body.size())) + body;
}

QByteArray HugeCanvasApng(int side, int frames)
{
    QByteArray file("\x89PNG\r\n\x1A\n", 8);
    file += PngChunk("IHDR", Be32(std::uint32_t(side)) + Be32(std::uint32_t(side)) + QByteArray("\x08\x06\0\0\0", 5));
    file += PngChunk("acTL", Be32(std::uint32_t(frames)) + Be32(0));
    // fcTL and fdAT chunks share one numbering without gaps, and the first frame's IDAT has no
    // number: the fcTL chunks of the first two frames get 0 and 1, the fdAT of the second gets 2.
    std::uint32_t sequence = 0;
    const auto control = [&](int width, int height) {
        return PngChunk("fcTL", Be32(sequence++) + Be32(std::uint32_t(width)) + Be32(std::uint32_t(height)) + Be32(0)
                                    + Be32(0) + Be16(1) + Be16(10) + QByteArray(2, '\0'));
    };
    file += control(side, side);
    // A filter byte and 4 bytes a pixel: at side 13000 a row is 52001 bytes and the canvas unpacks
    // to about 676 MB.
    QByteArray row(1 + 4 * qsizetype(side), '\0');
    file += PngChunk("IDAT", CompressedRepeatedRows(row, side));
    const QByteArray dot = Compressed(QByteArray(5, '\0'));
    for (int i = 1; i < frames; ++i) {
        file += control(1, 1);
        file += PngChunk("fdAT", Be32(sequence++) + dot);
    }
    return file + PngChunk("IEND", {});
}

QByteArray HugeScreenGif(int side, int frames)
{
    QByteArray file = "GIF89a";
    file += Le16(std::uint16_t(side)) + Le16(std::uint16_t(side)) + char(0x80) + char(0) + char(0);
    file += QByteArray("\0\0\0\xFF\xFF\xFF", 6);  // two colours
    file += QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\0\0\0", 19);
    // One pixel of colour 0, coded as clear (4), 0, end (5) in 3 bits each.
    const QByteArray frame = QByteArray("\x21\xF9\x04\x00", 4) + Le16(10) + QByteArray("\0\0", 2)
                             + QByteArray("\x2C", 1) + Le16(0) + Le16(0) + Le16(1) + Le16(1) + char(0)
                             + QByteArray("\x02\x02\x44\x01\x00", 5);
    for (int i = 0; i < frames; ++i)
        file += frame;
    return file + ';';
}

QByteArray HugePngFramesMp4(int side, int claimedFrames)
{
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    png += PngChunk("IHDR", Be32(std::uint32_t(side)) + Be32(std::uint32_t(side)) + QByteArray("\x08\x02\0\0\0", 5));
    png += PngChunk("IDAT", CompressedRepeatedRows(QByteArray(1 + 3 * qsizetype(side), '\0'), side));
    png += PngChunk("IEND", {});
    // The picture is stored once; the claimed frames cost 4 bytes each in the offset table, 4 MB
    // for 1000000.
    return Mp4("png ", side, side, std::uint32_t(claimedFrames), png);
}

QByteArray EmptyTrackMp4()
{
    // The tables are empty and the mdat box is only its 8-byte header.
    return Mp4("png ", 64, 48, 0, {});
}

}  // namespace frameloom::reliability
