#include "source/jpeg_decoder.h"

#include "engine/imaging_engine.h"

#include <QFile>

#include <csetjmp>
#include <cstdlib>
#include <cstdio>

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
};

void OnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings are silent, but premature end of data means the picture is only
// partly there: libjpeg would pad it with grey and call it a success.
void OnMessage(j_common_ptr info, int level)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && err->base.msg_code == JWRN_JPEG_EOF)
        err->truncated = true;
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

DecodeStatus DecodeStream(std::FILE* file, QImage* out, JSAMPLE** rowBuffer)
{
    jpeg_decompress_struct info;
    ErrorManager err;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    err.truncated = false;
    // Set before setjmp so its value is reliable after a jump.
    volatile DecodeStatus failure = DecodeStatus::NotThisFormat;

    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return failure;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    failure = DecodeStatus::Damaged;

    if (!IsAcceptablePictureSize(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return DecodeStatus::TooLarge;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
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

DecodeStatus DecodeJpeg(const QString& fileName, QImage* out)
{
    const QByteArray path = QFile::encodeName(fileName);
    std::FILE* file = std::fopen(path.constData(), "rb");
    if (!file)
        return DecodeStatus::Unreadable;
    QImage picture;
    JSAMPLE* rowBuffer = nullptr;
    const DecodeStatus status = DecodeStream(file, &picture, &rowBuffer);
    std::free(rowBuffer);
    std::fclose(file);
    if (status == DecodeStatus::Ok)
        *out = std::move(picture);
    return status;
}

}  // namespace frameloom
