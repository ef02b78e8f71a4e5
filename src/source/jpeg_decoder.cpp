#include "source/jpeg_decoder.h"

#include "fileio/regular_file.h"
#include "source/still_budget.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace frameloom {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return; we
// jump back to the decode function. Only plain C data lives between setjmp
// and longjmp, so no destructor is skipped.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

// The progress monitor, called between pieces of the input, stops a file
// with too many scans as soon as the scan past the limit begins.
struct ScanLimit {
    jpeg_progress_mgr base;
    ErrorManager* err;
};

void OnError(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are silent, but an end of the data before the picture's end (the
// file cut short, or its compressed data ending at a marker) means the
// picture is only partly there: libjpeg would pad it with grey and call it a
// success.
void OnMessage(j_common_ptr info, int level)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    const int code = err->base.msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) && !err->truncated) {
        err->truncated = true;
        (*info->err->format_message)(info, err->message);
    }
}

void OnProgress(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    auto* err = reinterpret_cast<ScanLimit*>(info->progress)->err;
    // A multi-scan file is read whole before its first row comes out: once
    // its data has ended, the rest of the scans would only be filled in.
    if (err->truncated)
        std::longjmp(err->jump, 1);
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number <= kMaxJpegScans)
        return;
    std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxJpegScans);
    std::longjmp(err->jump, 1);
}

// The file's bytes in pieces of kSourceBufferBytes. libjpeg-turbo decodes a
// block row by its fast Huffman path only while the input buffer holds a few
// kilobytes (512 bytes a block of the MCU); the stdio source's 4 KiB buffer
// is often below that, and the slow path then costs a fifth of the decode.
// As that source does, the end of the data gives a warning (which marks the
// picture cut short) and a made-up end marker.
constexpr size_t kSourceBufferBytes = 64 * 1024;

struct FileSource {
    jpeg_source_mgr base;
    std::FILE* file;
    JOCTET* buffer;
    bool atStart;
};

void InitSource(j_decompress_ptr info)
{
    reinterpret_cast<FileSource*>(info->src)->atStart = true;
}

boolean FillInput(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<FileSource*>(info->src);
    size_t read = std::fread(source->buffer, 1, kSourceBufferBytes, source->file);
    if (read == 0) {
        if (source->atStart)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = JOCTET(0xFF);
        source->buffer[1] = JOCTET(JPEG_EOI);
        read = 2;
    }
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = read;
    source->atStart = false;
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count)
{
    jpeg_source_mgr* source = info->src;
    while (count > long(source->bytes_in_buffer)) {
        count -= long(source->bytes_in_buffer);
        FillInput(info);
    }
    if (count > 0) {
        source->next_input_byte += count;
        source->bytes_in_buffer -= size_t(count);
    }
}

void TermSource(j_decompress_ptr) {}

// Reads file through a FileSource held in libjpeg's own memory (freed with
// the decompressor, also after a jump).
void UseFileSource(j_decompress_ptr info, std::FILE* file)
{
    auto* source = static_cast<FileSource*>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(FileSource)));
    source->buffer = static_cast<JOCTET*>(
        (*info->mem->alloc_large)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kSourceBufferBytes));
    source->file = file;
    source->base.init_source = InitSource;
    source->base.fill_input_buffer = FillInput;
    source->base.skip_input_data = SkipInput;
    source->base.resync_to_restart = jpeg_resync_to_restart;
    source->base.term_source = TermSource;
    source->base.bytes_in_buffer = 0;
    source->base.next_input_byte = nullptr;
    info->src = &source->base;
}

// What a decode holds at once: the picture at 24 bits, and for a file of
// several scans (progressive, or components in separate scans) libjpeg's
// buffer of every block's coefficients, which it fills before the first row
// comes out. Computed as libjpeg sizes that buffer, from the header alone.
qint64 DecodeBytes(const jpeg_decompress_struct& info)
{
    qint64 bytes = qint64(info.image_width) * info.image_height * 3;
    if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&info)))
        return bytes;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const qint64 h = std::max(1, component.h_samp_factor);
        const qint64 v = std::max(1, component.v_samp_factor);
        const qint64 across = (qint64(component.width_in_blocks) + h - 1) / h * h;
        const qint64 down = (qint64(component.height_in_blocks) + v - 1) / v * v;
        bytes += across * down * DCTSIZE2 * qint64(sizeof(JCOEF));
    }
    return bytes;
}

// Converts one scanline of inverted (Adobe) CMYK to RGB.
void CmykToRgb(const JSAMPLE* cmyk, uchar* rgb, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const int k = cmyk[3];
        rgb[0] = uchar(cmyk[0] * k / 255);
        rgb[1] = uchar(cmyk[1] * k / 255);
        rgb[2] = uchar(cmyk[2] * k / 255);
    }
}

// What the header told, for the words of a refusal.
struct HeaderSize {
    qint64 width = 0;
    qint64 height = 0;
    qint64 neededBytes = 0;
};

DecodeStatus DecodeStream(std::FILE* file, QImage* out, JSAMPLE** rowBuffer, ErrorManager& err, HeaderSize* header,
                          QSize resampledTo)
{
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    err.truncated = false;
    err.message[0] = '\0';
    ScanLimit progress{};
    progress.base.progress_monitor = OnProgress;
    progress.err = &err;
    // Set before setjmp so its value is reliable after a jump.
    volatile DecodeStatus failure = DecodeStatus::NotThisFormat;

    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return failure;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress.base;
    UseFileSource(&info, file);
    jpeg_read_header(&info, TRUE);
    failure = DecodeStatus::Damaged;

    header->width = info.image_width;
    header->height = info.image_height;
    if (!IsAcceptablePictureSize(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return DecodeStatus::TooLarge;
    }
    header->neededBytes = DecodeBytes(info);
    if (header->neededBytes > kStillDecodeBudgetBytes) {
        jpeg_destroy_decompress(&info);
        return DecodeStatus::TooLarge;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    info.scale_num = unsigned(JpegScaleEighths(QSize(int(info.image_width), int(info.image_height)), resampledTo));
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    if (info.output_components != (cmyk ? 4 : 3)) {
        jpeg_destroy_decompress(&info);
        return DecodeStatus::Unsupported;
    }

    QImage& picture = *out;
    picture = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (picture.isNull()) {
        jpeg_destroy_decompress(&info);
        return DecodeStatus::TooLarge;
    }
    if (cmyk) {
        // Freed by the caller, also after a jump.
        *rowBuffer = static_cast<JSAMPLE*>(std::malloc(size_t(info.output_width) * 4));
        if (!*rowBuffer) {
            jpeg_destroy_decompress(&info);
            return DecodeStatus::TooLarge;
        }
    }
    while (info.output_scanline < info.output_height) {
        uchar* line = picture.scanLine(int(info.output_scanline));
        JSAMPROW row = cmyk ? *rowBuffer : line;
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            CmykToRgb(*rowBuffer, line, info.output_width);
        if (err.truncated)
            break;
    }
    const bool truncated = err.truncated;
    if (!truncated)
        jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return truncated ? DecodeStatus::Damaged : DecodeStatus::Ok;
}

}  // namespace

int JpegScaleEighths(QSize picture, QSize resampledTo)
{
    if (resampledTo.isEmpty())
        return 8;
    const qint64 width = qint64(resampledTo.width()) * kResampleDecodeMargin;
    const qint64 height = qint64(resampledTo.height()) * kResampleDecodeMargin;
    // libjpeg's own rounding of a scaled side (jdiv_round_up).
    const auto scaled = [](int side, int eighths) { return (qint64(side) * eighths + 7) / 8; };
    for (int eighths = 1; eighths < 8; ++eighths)
        if (scaled(picture.width(), eighths) >= width && scaled(picture.height(), eighths) >= height)
            return eighths;
    return 8;
}

DecodeStatus DecodeJpeg(const QString& fileName, QImage* out, QString* reason, QSize resampledTo)
{
    FileResult opened;
    std::FILE* file = OpenRegularStream(fileName, &opened);
    if (!file) {
        if (reason != nullptr)
            *reason = opened.reason;
        return DecodeStatus::Unreadable;
    }
    QImage picture;
    JSAMPLE* rowBuffer = nullptr;
    ErrorManager err;
    HeaderSize header;
    const DecodeStatus status = DecodeStream(file, &picture, &rowBuffer, err, &header, resampledTo);
    std::free(rowBuffer);
    std::fclose(file);
    if (status == DecodeStatus::Ok) {
        *out = std::move(picture);
    } else if (reason != nullptr) {
        const QString libjpeg = QString::fromLatin1(err.message);
        switch (status) {
        case DecodeStatus::TooLarge:
            *reason = header.neededBytes > kStillDecodeBudgetBytes
                          ? DecodeBeyondBudget(header.width, header.height, header.neededBytes)
                          : PictureSizeBeyondLimits(header.width, header.height);
            break;
        case DecodeStatus::NotThisFormat:
            *reason = QStringLiteral("not a JPEG file: %1").arg(libjpeg);
            break;
        case DecodeStatus::Unsupported:
            *reason = QStringLiteral("a JPEG colour layout the program cannot show");
            break;
        default:
            *reason = QStringLiteral("damaged JPEG data: %1").arg(libjpeg);
            break;
        }
    }
    return status;
}

}  // namespace frameloom
