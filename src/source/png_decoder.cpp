/*
 * Checks a PNG's signature and header size by hand, then has libpng decode the rest into a QImage
 * of three 8-bit channels. DecodePng owns the file, the picture and the row pointers, while
 * DecodeStream owns the libpng structs and destroys them on each way out. libpng reports errors by
 * a jump, so OnError leaves its words in an ErrorText from which DecodePng makes the reason. The
 * two functions share the file position: it must stand right behind the signature when
 * DecodeStream starts.
 */
#include "source/png_decoder.h"

#include "engine/imaging_engine.h"
#include "fileio/regular_file.h"
#include "source/still_budget.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

namespace frameloom {
namespace {

enum : int { kSignatureBytes = 8, kIhdrStartBytes = 16 };  // length, type, width, height

struct ErrorText {
    char message[200];
    png_uint_32 width;  // from the header, once read
    png_uint_32 height;
};

void OnWarning(png_structp, png_const_charp) {}

// Must not return: libpng counts on its error function to leave by a jump. The message is copied
// into the caller's ErrorText first, cut to 199 characters if it is longer.
void OnError(png_structp png, png_const_charp message)
{
    auto* text = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(text->message, sizeof text->message, "%s", message);
    png_longjmp(png, 1);
}

// Only C objects and the caller-owned rows live between setjmp and the jump.
DecodeStatus DecodeStream(std::FILE* file, QImage* out, std::vector<png_bytep>* rows, ErrorText* text)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, text, OnError, OnWarning);
    if (!png)
        return DecodeStatus::Unreadable;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return DecodeStatus::Unreadable;
    }
    // Errors in the libpng calls below land here with a nonzero value. A jump runs no C++
    // destructors, so the picture and the rows belong to the caller, whose scope ends normally.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return DecodeStatus::Damaged;
    }
    png_init_io(png, file);
    png_set_sig_bytes(png, kSignatureBytes);
    // libpng refuses larger headers itself, before allocating anything.
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    text->width = width;
    text->height = height;
    if (!IsAcceptablePictureSize(width, height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return DecodeStatus::TooLarge;
    }
    const int colourType = png_get_color_type(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Expanding also widens small samples to 8 bits: a 1-bit grey pixel of value 1 becomes 255 in
    // its three channels.
    if (png_get_bit_depth(png, info) < 8)
        png_set_expand(png);
    png_set_strip_16(png);
    // Also drops the alpha channel set_expand makes of a tRNS chunk.
    png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    // Recomputes the info for the transformations set above. Without it the next check would see
    // the file's own layout and refuse a palette picture for its single channel.
    png_read_update_info(png, info);
    if (png_get_channels(png, info) != 3 || png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        return DecodeStatus::Unsupported;
    }

    QImage& picture = *out;
    picture = QImage(int(width), int(height), QImage::Format_RGB888);
    if (picture.isNull()) {
        png_destroy_read_struct(&png, &info, nullptr);
        return DecodeStatus::TooLarge;
    }
    rows->resize(height);
    // QImage pads its rows to four bytes (5 pixels fill 15 bytes of a 16-byte row), so the
    // pointers come from scanLine and not from a multiple of the width.
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = picture.scanLine(int(y));
    png_read_image(png, rows->data());
    // Reads on to the end chunk, so an error behind the pixels also jumps and the picture counts
    // as damaged.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return DecodeStatus::Ok;
}

}  // namespace

DecodeStatus DecodePng(const QString& fileName, QImage* out, QString* reason)
{
    const auto fail = [reason](DecodeStatus status, const QString& why) {
        if (reason != nullptr)
            *reason = why;
        return status;
    };
    FileResult opened;
    std::FILE* file = OpenRegularStream(fileName, &opened);
    if (!file)
        return fail(DecodeStatus::Unreadable, opened.reason);
    png_byte head[kSignatureBytes + kIhdrStartBytes] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    if (got < kSignatureBytes || png_sig_cmp(head, 0, kSignatureBytes) != 0) {
        std::fclose(file);
        return fail(DecodeStatus::NotThisFormat, QStringLiteral("not a PNG file"));
    }
    // The size is judged from IHDR itself: libpng would only report a
    // generic error for a size beyond its limits. The picture is decoded
    // straight into its 24-bit rows, so the size limits are its budget.
    if (got == sizeof head && std::memcmp(head + 12, "IHDR", 4) == 0) {
        const png_uint_32 width = png_get_uint_32(head + 16);
        const png_uint_32 height = png_get_uint_32(head + 20);
        if (!IsAcceptablePictureSize(width, height)) {
            std::fclose(file);
            return fail(DecodeStatus::TooLarge, PictureSizeBeyondLimits(width, height));
        }
    }
    // Up to 24 bytes have been read by now, but DecodeStream tells libpng that 8 are consumed, so
    // the stream goes back to that point.
    if (std::fseek(file, kSignatureBytes, SEEK_SET) != 0) {
        std::fclose(file);
        return fail(DecodeStatus::Unreadable, QStringLiteral("cannot read the file"));
    }
    QImage picture;
    std::vector<png_bytep> rows;
    ErrorText text{};
    const DecodeStatus status = DecodeStream(file, &picture, &rows, &text);
    std::fclose(file);
    if (status == DecodeStatus::Ok) {
        *out = std::move(picture);
        return status;
    }
    if (status == DecodeStatus::Unsupported)
        return fail(status, QStringLiteral("a PNG colour layout the program cannot show"));
    if (status == DecodeStatus::TooLarge)
        return fail(status, PictureSizeBeyondLimits(text.width, text.height));
    if (status == DecodeStatus::Unreadable)
        return fail(status, QStringLiteral("out of memory"));
    return fail(status, QStringLiteral("damaged PNG data: %1").arg(QString::fromLatin1(text.message)));
}

}  // namespace frameloom
