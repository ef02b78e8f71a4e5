// The animation encoder on FFmpeg's encoders and muxers: gif, apng,
// libwebp_anim (lossless) and libx264 in MP4.

#include "animation/animation_encoder.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace frameloom {

namespace {

QString ffmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// muxer and encoder are names looked up at run time, so an FFmpeg built without one of them makes
// write fail with a reason.
struct FormatSetup {
    const char* muxer;
    const char* encoder;
    AVPixelFormat pixels;
};

// Gif and Webp use layouts a QImage already has, so fillFrame copies their rows; Apng and Mp4 need
// the scaler. Changing a layout here means changing fillFrame and the scaler's condition in write
// as well.
FormatSetup setupOf(AnimationFormat format)
{
    switch (format) {
    case AnimationFormat::Gif:
        return {"gif", "gif", AV_PIX_FMT_PAL8};
    case AnimationFormat::Apng:
        return {"apng", "apng", AV_PIX_FMT_RGB24};
    case AnimationFormat::Webp:
        // AV_PIX_FMT_RGB32 is the memory layout of QImage::Format_RGB32.
        return {"webp", "libwebp_anim", AV_PIX_FMT_RGB32};
    case AnimationFormat::Mp4:
        return {"mp4", "libx264", AV_PIX_FMT_YUV420P};
    }
    return {"gif", "gif", AV_PIX_FMT_PAL8};
}

// Everything one write holds, released in one place whatever step fails.
struct Session {
    AVFormatContext* muxer = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // Set once avio_open succeeds and cleared just before the checked close in write, so the
    // destructor closes the file only after a failure.
    bool fileOpen = false;

    // Copes with a Session that is only partly set up, as FFmpeg's free functions accept null. The
    // file is closed before the muxer is freed, since avformat_free_context does not close pb.
    ~Session()
    {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (muxer && fileOpen)
            avio_closep(&muxer->pb);
        avformat_free_context(muxer);
    }
};

// Keeps nothing but the format; the state of a write lives in a Session local to write, so one
// object can write several files in turn. After its checks and setup, write passes each frame
// through fillFrame and drain.
class FfmpegAnimationEncoder final : public AnimationEncoder {
public:
    explicit FfmpegAnimationEncoder(AnimationFormat format) : format_(format) {}

    bool Write(const QString& fileName, const std::vector<QImage>& frames, int frameMilliseconds,
               QString* reason) override
    {
        QString why;
        const bool written = write(fileName, frames, frameMilliseconds, why);
        if (!written && reason)
            *reason = why;
        return written;
    }

private:
    bool write(const QString& fileName, const std::vector<QImage>& frames, int milliseconds, QString& why);
    bool fillFrame(const QImage& picture, Session& s, QString& why);
    bool drain(Session& s, AVStream* stream, QString& why);

    AnimationFormat format_;
};

bool FfmpegAnimationEncoder::write(const QString& fileName, const std::vector<QImage>& frames,
                                   int milliseconds, QString& why)
{
    if (frames.empty()) {
        why = QStringLiteral("no frames to write");
        return false;
    }
    if (milliseconds < 1 || milliseconds > 65535) {
        why = QStringLiteral("a frame time of %1 ms is outside 1..65535").arg(milliseconds);
        return false;
    }
    // The first frame fixes the size for all: the codec, the scaler and the single AVFrame are set
    // up once from it, and the row copies in fillFrame rely on it.
    const QSize size = frames.front().size();
    const FormatSetup setup = setupOf(format_);
    const QImage::Format wanted =
        format_ == AnimationFormat::Gif ? QImage::Format_Indexed8 : QImage::Format_RGB32;
    for (const QImage& frame : frames) {
        if (frame.size() != size || frame.format() != wanted) {
            why = QStringLiteral("the frames differ in size or format");
            return false;
        }
    }
    // YUV420P keeps one chroma sample for each 2 x 2 block of pixels: 128 x 64 gives chroma planes
    // of 64 x 32, while a width of 127 would leave half a block.
    if (format_ == AnimationFormat::Mp4 && (size.width() % 2 != 0 || size.height() % 2 != 0)) {
        why = QStringLiteral("MP4 needs an even width and height, not %1 x %2").arg(size.width()).arg(size.height());
        return false;
    }

    // Failures come back as the reason; FFmpeg's own chatter (libx264's
    // statistics) would only clutter a command's output.
    av_log_set_level(AV_LOG_FATAL);
    Session s;
    // "file:" keeps a name with a colon from being taken for a protocol; the
    // MP4 muxer opens the same URL again to move its index to the front.
    const QByteArray url = "file:" + QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    // The muxer is picked by name because the file name cannot tell: WriteUnitAnimation passes a
    // staging name made from a pattern like .a.gif.XXXXXX, whose ending is random.
    int code = avformat_alloc_output_context2(&s.muxer, nullptr, setup.muxer, url.constData());
    if (code < 0 || !s.muxer) {
        why = QStringLiteral("the %1 writer is not available: %2").arg(QLatin1String(setup.muxer), ffmpegError(code));
        return false;
    }
    const AVCodec* encoder = avcodec_find_encoder_by_name(setup.encoder);
    if (!encoder) {
        why = QStringLiteral("the %1 encoder is not available").arg(QLatin1String(setup.encoder));
        return false;
    }
    AVStream* stream = avformat_new_stream(s.muxer, nullptr);
    s.codec = avcodec_alloc_context3(encoder);
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!stream || !s.codec || !s.frame || !s.packet) {
        why = QStringLiteral("out of memory");
        return false;
    }
    s.codec->width = size.width();
    s.codec->height = size.height();
    s.codec->pix_fmt = setup.pixels;
    // Times count in milliseconds; at 40 ms a frame the rate below is 1000/40, or 25 frames a
    // second.
    s.codec->time_base = AVRational{1, 1000};
    s.codec->framerate = av_make_q(1000, milliseconds);
    // Such muxers, MP4 among them, want the codec's header data once in the file header rather
    // than in the packets; the flag has to be set before avcodec_open2.
    if (s.muxer->oformat->flags & AVFMT_GLOBALHEADER)
        s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (format_ == AnimationFormat::Webp)
        av_dict_set(&options, "lossless", "1", 0);
    if (format_ == AnimationFormat::Mp4) {
        av_dict_set(&options, "crf", "18", 0);
        av_dict_set(&options, "preset", "medium", 0);
        s.codec->gop_size = 250;
        // libswscale converts with the BT.601 matrix by default: say so, or
        // players would read the colours with another matrix.
        s.codec->color_range = AVCOL_RANGE_MPEG;
        s.codec->colorspace = AVCOL_SPC_SMPTE170M;
        s.codec->color_primaries = AVCOL_PRI_SMPTE170M;
        s.codec->color_trc = AVCOL_TRC_SMPTE170M;
    }
    code = avcodec_open2(s.codec, encoder, &options);
    // avcodec_open2 leaves options it did not recognise in the dictionary, so it is freed on
    // success and failure alike.
    av_dict_free(&options);
    if (code < 0) {
        why = QStringLiteral("the %1 encoder refused the frames: %2")
                  .arg(QLatin1String(setup.encoder), ffmpegError(code));
        return false;
    }
    // Has to follow avcodec_open2, which produces the codec's header data, and precede
    // avformat_write_header, which uses it.
    if (avcodec_parameters_from_context(stream->codecpar, s.codec) < 0) {
        why = QStringLiteral("out of memory");
        return false;
    }
    // Only a hint: avformat_write_header may choose another time base, which is why drain rescales
    // each packet.
    stream->time_base = s.codec->time_base;
    stream->avg_frame_rate = s.codec->framerate;

    code = avio_open(&s.muxer->pb, url.constData(), AVIO_FLAG_WRITE);
    if (code < 0) {
        why = QStringLiteral("cannot create the file: %1").arg(ffmpegError(code));
        return false;
    }
    s.fileOpen = true;
    AVDictionary* muxerOptions = nullptr;
    // Loop forever, as the unit plays an animation.
    if (format_ == AnimationFormat::Gif || format_ == AnimationFormat::Webp)
        av_dict_set(&muxerOptions, "loop", "0", 0);
    if (format_ == AnimationFormat::Apng)
        av_dict_set(&muxerOptions, "plays", "0", 0);
    if (format_ == AnimationFormat::Mp4)
        av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
    code = avformat_write_header(s.muxer, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (code < 0) {
        why = QStringLiteral("cannot write the file: %1").arg(ffmpegError(code));
        return false;
    }

    if (format_ == AnimationFormat::Mp4 || format_ == AnimationFormat::Apng) {
        const AVPixelFormat from = AV_PIX_FMT_RGB32;
        s.scaler = sws_getContext(size.width(), size.height(), from, size.width(), size.height(), setup.pixels,
                                  SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
        if (!s.scaler) {
            why = QStringLiteral("cannot convert the frames' colours");
            return false;
        }
    }
    s.frame->format = setup.pixels;
    s.frame->width = size.width();
    s.frame->height = size.height();
    // Needs format, width and height set first. FFmpeg picks the row alignment, so linesize can
    // exceed the bytes of a row and fillFrame copies row by row.
    if (av_frame_get_buffer(s.frame, 0) < 0) {
        why = QStringLiteral("out of memory");
        return false;
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The encoder may still hold a reference to the previous frame's buffer; in that case this
        // gives the frame a buffer of its own, so fillFrame does not overwrite pixels still
        // waiting to be encoded.
        if (av_frame_make_writable(s.frame) < 0) {
            why = QStringLiteral("out of memory");
            return false;
        }
        if (!fillFrame(frames[i], s, why))
            return false;
        // At 40 ms, frames 0, 1 and 2 start at 0, 40 and 80. Widening i before multiplying keeps
        // long animations from overflowing an int.
        s.frame->pts = std::int64_t(i) * milliseconds;
        s.frame->pkt_duration = milliseconds;
        code = avcodec_send_frame(s.codec, s.frame);
        if (code < 0) {
            why = QStringLiteral("frame %1 cannot be encoded: %2").arg(i + 1).arg(ffmpegError(code));
            return false;
        }
        if (!drain(s, stream, why))
            return false;
    }
    // A null frame tells the encoder that no more follow; drain then collects the packets it held
    // back, which must be in the file before the trailer.
    code = avcodec_send_frame(s.codec, nullptr);
    if (code < 0 || !drain(s, stream, why)) {
        if (why.isEmpty())
            why = QStringLiteral("cannot finish the encoding: %1").arg(ffmpegError(code));
        return false;
    }
    code = av_write_trailer(s.muxer);
    if (code < 0) {
        why = QStringLiteral("cannot write the file: %1").arg(ffmpegError(code));
        return false;
    }
    // Read before closing, since avio_closep frees the context. Buffered bytes may be written only
    // during the close, so both results are checked before success is reported.
    const int ioError = s.muxer->pb->error;
    s.fileOpen = false;
    code = avio_closep(&s.muxer->pb);
    if (code < 0 || ioError < 0) {
        why = QStringLiteral("cannot write the file: %1").arg(ffmpegError(code < 0 ? code : ioError));
        return false;
    }
    return true;
}

bool FfmpegAnimationEncoder::fillFrame(const QImage& picture, Session& s, QString& why)
{
    const int width = picture.width();
    const int height = picture.height();
    switch (format_) {
    case AnimationFormat::Gif: {
        for (int y = 0; y < height; ++y)
            std::memcpy(s.frame->data[0] + y * s.frame->linesize[0], picture.constScanLine(y), std::size_t(width));
        auto* palette = reinterpret_cast<std::uint32_t*>(s.frame->data[1]);
        const QList<QRgb> table = picture.colorTable();
        // A PAL8 palette has 256 entries, so all are filled: alpha is forced to opaque (0x00102030
        // becomes 0xFF102030), and entries beyond the picture's table become opaque black.
        for (int i = 0; i < 256; ++i)
            palette[i] = i < table.size() ? (0xFF000000u | (table[i] & 0xFFFFFFu)) : 0xFF000000u;
        return true;
    }
    case AnimationFormat::Webp:
        for (int y = 0; y < height; ++y)
            std::memcpy(s.frame->data[0] + y * s.frame->linesize[0], picture.constScanLine(y),
                        std::size_t(width) * 4);
        return true;
    case AnimationFormat::Apng:
    case AnimationFormat::Mp4: {
        const uint8_t* source[1] = {picture.constBits()};
        const int stride[1] = {int(picture.bytesPerLine())};
        if (sws_scale(s.scaler, source, stride, 0, height, s.frame->data, s.frame->linesize) != height) {
            why = QStringLiteral("cannot convert the frames' colours");
            return false;
        }
        return true;
    }
    }
    return false;
}

bool FfmpegAnimationEncoder::drain(Session& s, AVStream* stream, QString& why)
{
    for (;;) {
        const int code = avcodec_receive_packet(s.codec, s.packet);
        // EAGAIN means the encoder wants another frame, EOF that it is fully flushed; both end the
        // loop normally, so one frame may yield no packet or several.
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return true;
        if (code < 0) {
            why = QStringLiteral("cannot encode: %1").arg(ffmpegError(code));
            return false;
        }
        // Converts from the codec's milliseconds to the stream's units: with a stream time base of
        // 1/100, a time of 80 becomes 8.
        av_packet_rescale_ts(s.packet, s.codec->time_base, stream->time_base);
        s.packet->stream_index = stream->index;
        const int written = av_interleaved_write_frame(s.muxer, s.packet);
        av_packet_unref(s.packet);
        if (written < 0) {
            why = QStringLiteral("cannot write the file: %1").arg(ffmpegError(written));
            return false;
        }
    }
}

}  // namespace

// The caller owns the result. No codec is looked up yet, so a missing one shows only when Write is
// called.
AnimationEncoder* NewFfmpegAnimationEncoder(AnimationFormat format)
{
    return new FfmpegAnimationEncoder(format);
}

}  // namespace frameloom
