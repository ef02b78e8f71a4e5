// The animation encoder on FFmpeg's encoders and muxers: gif, apng,
// libwebp_anim (lossless) and libx264 in MP4.

#include "animation/animation_encoder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace frameloom {

namespace {

// av_strerror fills in a generic text even for a code it does not know, so its return value needs
// no check.
QString ffmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// The names are looked up in FFmpeg when a session begins. pixels is what the encoder is opened
// with, so fillFrame must produce exactly that layout.
struct FormatSetup {
    const char* muxer;
    const char* encoder;
    AVPixelFormat pixels;
};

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
    // Only an int cast to a value outside the enum gets here; the factory's entry point takes a
    // plain int.
    return {"gif", "gif", AV_PIX_FMT_PAL8};
}

// Writes the muxer's bytes into the caller's file descriptor, so the file
// is the one the caller created (its name, permissions and lock) and a
// failed write keeps its errno for the reason ("File too large").
struct FileOutput {
    int fd = -1;

    // (FFmpeg 5.1 declares the bytes as not const.)
    static int Write(void* opaque, uint8_t* data, int size)
    {
        auto* out = static_cast<FileOutput*>(opaque);
        int left = size;
        // write may take fewer bytes than asked, so the rest is offered again until nothing is
        // left. The muxer sees either the whole size or an error, not a partial count.
        while (left > 0) {
            const ssize_t done = ::write(out->fd, data, std::size_t(left));
            if (done < 0 && errno == EINTR)
                continue;
            // A write that returns 0 sets no errno, so it is reported as a full disk; trying again
            // could loop forever.
            if (done <= 0)
                return AVERROR(done < 0 ? errno : ENOSPC);
            data += done;
            left -= int(done);
        }
        return size;
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence)
    {
        auto* out = static_cast<FileOutput*>(opaque);
        // AVSEEK_SIZE is a question, not a move: it wants the file's length and the position must
        // stay where it is.
        if (whence == AVSEEK_SIZE) {
            struct stat status {};
            return ::fstat(out->fd, &status) == 0 ? std::int64_t(status.st_size) : AVERROR(errno);
        }
        // FFmpeg may add AVSEEK_FORCE to whence as a hint. lseek does not know that bit, so it is
        // masked out.
        const off_t at = ::lseek(out->fd, off_t(offset), whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : std::int64_t(at);
    }
};

// Everything one write holds, released in one place whatever step fails.
struct Session {
    AVFormatContext* muxer = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    AVIOContext* io = nullptr;
    // Belongs to muxer and is freed with it, so the destructor does not release it.
    AVStream* stream = nullptr;
    // The I/O context keeps a pointer to this member, so a Session must stay at one address while
    // io exists; the encoder holds it through a unique_ptr.
    FileOutput output;
    QSize size;
    int milliseconds = 0;
    // Frames the encoder has accepted so far; the next frame's timestamp is computed from it.
    std::int64_t frames = 0;

    // Runs after a failure at any step, so each pointer may still be null. The file descriptor is
    // not closed, as it is the caller's.
    ~Session()
    {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        // The buffer is freed through io, not through the pointer first allocated, because FFmpeg
        // may have replaced it. avio_context_free does not free the buffer itself.
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        // pb pointed to the context just freed; it is cleared before the muxer is released.
        if (muxer)
            muxer->pb = nullptr;
        avformat_free_context(muxer);
    }
};

// The three public calls wrap the private steps of the same name and pass their outcome through
// done. A failed step drops the session, so a later Add or End is refused until Begin is called
// again.
class FfmpegAnimationEncoder final : public AnimationEncoder {
public:
    explicit FfmpegAnimationEncoder(AnimationFormat format) : format_(format) {}

    bool Begin(int fd, const QString& readablePath, QSize size, int frameMilliseconds, QString* reason) override
    {
        QString why;
        // A session still open from an earlier Begin is released here without a trailer.
        session_ = std::make_unique<Session>();
        const bool begun = begin(fd, readablePath, size, frameMilliseconds, why);
        return done(begun, why, reason);
    }
    bool Add(const QImage& frame, QString* reason) override
    {
        QString why;
        // Without a session add is not called and why stays empty; done then supplies the text.
        return done(session_ && add(frame, why), why, reason);
    }
    bool End(QString* reason) override
    {
        QString why;
        return done(session_ && end(why), why, reason);
    }

private:
    // A failure ends the session: nothing more is written.
    bool done(bool ok, QString& why, QString* reason)
    {
        if (!ok) {
            if (why.isEmpty())
                why = QStringLiteral("the animation was not begun");
            if (reason)
                *reason = why;
            // Comes after the reason is built, because writeFailure reads the I/O error out of the
            // session.
            session_.reset();
        }
        return ok;
    }
    bool begin(int fd, const QString& readablePath, QSize size, int milliseconds, QString& why);
    // The steps of begin: the muxer and the encoder for the file, the
    // output written through fd with the header, the converter and frame.
    bool openEncoder(const FormatSetup& setup, const QString& readablePath, QString& why);
    bool openOutput(int fd, QString& why);
    bool prepareFrames(const FormatSetup& setup, QString& why);
    bool add(const QImage& frame, QString& why);
    bool end(QString& why);
    bool fillFrame(const QImage& picture, Session& s, QString& why);
    bool drain(Session& s, QString& why);
    [[nodiscard]] QString writeFailure(int code) const;

    AnimationFormat format_;
    // Null before Begin, after any failure and after a successful End; the private steps
    // dereference it unchecked.
    std::unique_ptr<Session> session_;
};

// Prefers the error kept by the I/O context, which comes from FileOutput, over the code the muxer
// returned, which may say less about the cause.
QString FfmpegAnimationEncoder::writeFailure(int code) const
{
    const int ioError = session_ && session_->io ? session_->io->error : 0;
    return QStringLiteral("cannot write the file: %1").arg(ffmpegError(ioError < 0 ? ioError : code));
}

bool FfmpegAnimationEncoder::begin(int fd, const QString& readablePath, QSize size, int milliseconds, QString& why)
{
    // The arguments are checked before anything is opened, so a refusal here leaves the file
    // untouched.
    if (milliseconds < 1 || milliseconds > 65535) {
        why = QStringLiteral("a frame time of %1 ms is outside 1..65535").arg(milliseconds);
        return false;
    }
    if (size.isEmpty()) {
        why = QStringLiteral("no frame size");
        return false;
    }
    // YUV 4:2:0 stores one colour sample for each 2 x 2 block of pixels, hence the even sides.
    if (format_ == AnimationFormat::Mp4 && (size.width() % 2 != 0 || size.height() % 2 != 0)) {
        why = QStringLiteral("MP4 needs an even width and height, not %1 x %2").arg(size.width()).arg(size.height());
        return false;
    }
    const FormatSetup setup = setupOf(format_);

    // Failures come back as the reason; FFmpeg's own chatter (libx264's
    // statistics) would only clutter a command's output.
    av_log_set_level(AV_LOG_FATAL);
    // The size and time go into the session first, because the steps below read them from there.
    Session& s = *session_;
    s.size = size;
    s.milliseconds = milliseconds;
    // The order matters: the header written by openOutput needs the stream parameters set by
    // openEncoder. The first step that fails stops the chain with why filled in.
    return openEncoder(setup, readablePath, why) && openOutput(fd, why) && prepareFrames(setup, why);
}

bool FfmpegAnimationEncoder::openEncoder(const FormatSetup& setup, const QString& readablePath, QString& why)
{
    Session& s = *session_;
    const QSize size = s.size;
    const int milliseconds = s.milliseconds;
    // "file:" keeps a name with a colon from being taken for a protocol; the
    // MP4 muxer opens the file by this name to read it back.
    const QByteArray url = "file:" + QFile::encodeName(QFileInfo(readablePath).absoluteFilePath());
    // The result goes straight into the session, so every early return from here on leaves the
    // release to its destructor.
    int code = avformat_alloc_output_context2(&s.muxer, nullptr, setup.muxer, url.constData());
    if (code < 0 || !s.muxer) {
        why = QStringLiteral("the %1 writer is not available: %2").arg(QLatin1String(setup.muxer), ffmpegError(code));
        return false;
    }
    // Looked up by name because one codec can have several encoders, and the animated WebP one is
    // wanted here.
    const AVCodec* encoder = avcodec_find_encoder_by_name(setup.encoder);
    if (!encoder) {
        why = QStringLiteral("the %1 encoder is not available").arg(QLatin1String(setup.encoder));
        return false;
    }
    s.stream = avformat_new_stream(s.muxer, nullptr);
    s.codec = avcodec_alloc_context3(encoder);
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!s.stream || !s.codec || !s.frame || !s.packet) {
        why = QStringLiteral("out of memory");
        return false;
    }
    s.codec->width = size.width();
    s.codec->height = size.height();
    s.codec->pix_fmt = setup.pixels;
    // Timestamps count milliseconds. The frame rate is the inverse of the frame time: 40 ms gives
    // 1000/40, or 25 frames a second.
    s.codec->time_base = AVRational{1, 1000};
    s.codec->framerate = av_make_q(1000, milliseconds);
    // Such containers keep the codec's headers once in the file header instead of in the stream.
    // The flag has to be set before avcodec_open2 to take effect.
    if (s.muxer->oformat->flags & AVFMT_GLOBALHEADER)
        s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (format_ == AnimationFormat::Webp)
        av_dict_set(&options, "lossless", "1", 0);
    if (format_ == AnimationFormat::Mp4) {
        av_dict_set(&options, "crf", "18", 0);
        av_dict_set(&options, "preset", "medium", 0);
        // At most 250 frames from one key frame to the next.
        s.codec->gop_size = 250;
        // libswscale converts with the BT.601 matrix by default: say so, or
        // players would read the colours with another matrix.
        s.codec->color_range = AVCOL_RANGE_MPEG;
        s.codec->colorspace = AVCOL_SPC_SMPTE170M;
        s.codec->color_primaries = AVCOL_PRI_SMPTE170M;
        s.codec->color_trc = AVCOL_TRC_SMPTE170M;
    }
    code = avcodec_open2(s.codec, encoder, &options);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed before the
    // result is tested, on success and failure alike.
    av_dict_free(&options);
    if (code < 0) {
        why = QStringLiteral("the %1 encoder refused the frames: %2")
                  .arg(QLatin1String(setup.encoder), ffmpegError(code));
        return false;
    }
    // Must follow avcodec_open2: opening the encoder is what fills in the global headers copied
    // here.
    if (avcodec_parameters_from_context(s.stream->codecpar, s.codec) < 0) {
        why = QStringLiteral("out of memory");
        return false;
    }
    // Only a wish: avformat_write_header may choose another time base, which is why drain rescales
    // each packet.
    s.stream->time_base = s.codec->time_base;
    s.stream->avg_frame_rate = s.codec->framerate;
    return true;
}

bool FfmpegAnimationEncoder::openOutput(int fd, QString& why)
{
    Session& s = *session_;
    enum : int { kOutputBufferBytes = 1 << 16 };
    // Comes from av_malloc because FFmpeg may free or replace the buffer with its own allocator.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kOutputBufferBytes));
    s.output.fd = fd;
    // The 1 opens the context for writing, so there is no read callback. Seek lets a muxer go back
    // and fill in values it learns later.
    s.io = buffer ? avio_alloc_context(buffer, kOutputBufferBytes, 1, &s.output, nullptr, &FileOutput::Write,
                                       &FileOutput::Seek)
                  : nullptr;
    if (!s.io) {
        // Without a context the buffer is still owned here; av_free accepts null when its
        // allocation was what failed.
        av_free(buffer);
        why = QStringLiteral("out of memory");
        return false;
    }
    s.muxer->pb = s.io;
    // Tells libavformat that pb was supplied from outside and is not its to close.
    s.muxer->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* muxerOptions = nullptr;
    // Loop forever, as the unit plays an animation.
    if (format_ == AnimationFormat::Gif || format_ == AnimationFormat::Webp)
        av_dict_set(&muxerOptions, "loop", "0", 0);
    // The APNG muxer calls its loop count "plays"; 0 means endless there too.
    if (format_ == AnimationFormat::Apng)
        av_dict_set(&muxerOptions, "plays", "0", 0);
    if (format_ == AnimationFormat::Mp4)
        av_dict_set(&muxerOptions, "movflags", "+faststart", 0);
    const int code = avformat_write_header(s.muxer, &muxerOptions);
    av_dict_free(&muxerOptions);
    if (code < 0) {
        why = writeFailure(code);
        return false;
    }
    return true;
}

bool FfmpegAnimationEncoder::prepareFrames(const FormatSetup& setup, QString& why)
{
    Session& s = *session_;
    const QSize size = s.size;
    // Only these two need a conversion from Format_RGB32; GIF and WebP rows already have the
    // encoder's layout and are copied. Both sizes are equal, so nothing is scaled up or down as a
    // picture.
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
    // Needs the format and size set just above. Alignment 0 lets FFmpeg choose, so a row may be
    // longer than its pixels; for PAL8 the palette plane is allocated as well.
    if (av_frame_get_buffer(s.frame, 0) < 0) {
        why = QStringLiteral("out of memory");
        return false;
    }
    return true;
}

bool FfmpegAnimationEncoder::add(const QImage& frame, QString& why)
{
    Session& s = *session_;
    const QImage::Format wanted = format_ == AnimationFormat::Gif ? QImage::Format_Indexed8 : QImage::Format_RGB32;
    // fillFrame copies by the picture's own size and assumes this pixel layout, so a mismatch has
    // to stop here.
    if (frame.size() != s.size || frame.format() != wanted) {
        why = QStringLiteral("the frames differ in size or format");
        return false;
    }
    // The encoder may still hold a reference to the previous frame's buffer. This gives the frame
    // a buffer of its own in that case, so filling it does not change a picture already sent.
    if (av_frame_make_writable(s.frame) < 0) {
        why = QStringLiteral("out of memory");
        return false;
    }
    if (!fillFrame(frame, s, why))
        return false;
    // With 100 ms a frame, the first three frames get the timestamps 0, 100 and 200.
    s.frame->pts = s.frames * s.milliseconds;
    s.frame->pkt_duration = s.milliseconds;
    const int code = avcodec_send_frame(s.codec, s.frame);
    if (code < 0) {
        // The counter starts at 0 and is raised only after a frame is accepted; the message counts
        // from 1.
        why = QStringLiteral("frame %1 cannot be encoded: %2").arg(s.frames + 1).arg(ffmpegError(code));
        return false;
    }
    ++s.frames;
    // Packets are fetched after every frame, so the encoder's output does not pile up and make it
    // refuse the next one.
    return drain(s, why);
}

bool FfmpegAnimationEncoder::end(QString& why)
{
    Session& s = *session_;
    // Begin has already written the header by now, so a refusal here can leave a started file
    // behind.
    if (s.frames == 0) {
        why = QStringLiteral("no frames to write");
        return false;
    }
    // A null frame tells the encoder that no more input comes; drain then collects the packets it
    // was still holding back.
    int code = avcodec_send_frame(s.codec, nullptr);
    if (code < 0 || !drain(s, why)) {
        // drain sets its own reason, so an empty one means that sending the null frame failed, and
        // code holds that error.
        if (why.isEmpty())
            why = QStringLiteral("cannot finish the encoding: %1").arg(ffmpegError(code));
        return false;
    }
    code = av_write_trailer(s.muxer);
    if (code < 0) {
        why = writeFailure(code);
        return false;
    }
    // The last bytes may sit in the buffer until this flush, and a failed write shows only in
    // io->error. Checking before the flush would miss a disk that fills up at the very end.
    avio_flush(s.io);
    if (s.io->error < 0) {
        why = writeFailure(s.io->error);
        return false;
    }
    // The file is complete, so the session goes as well; another Add or End now fails instead of
    // writing behind the trailer.
    session_.reset();
    return true;
}

bool FfmpegAnimationEncoder::fillFrame(const QImage& picture, Session& s, QString& why)
{
    const int width = picture.width();
    const int height = picture.height();
    switch (format_) {
    case AnimationFormat::Gif: {
        // Copied row by row because the lines of the frame and of the picture may be padded to
        // different lengths.
        for (int y = 0; y < height; ++y)
            std::memcpy(s.frame->data[0] + y * s.frame->linesize[0], picture.constScanLine(y), std::size_t(width));
        auto* palette = reinterpret_cast<std::uint32_t*>(s.frame->data[1]);
        const QList<QRgb> table = picture.colorTable();
        // Each entry is made opaque: 0x00102030 becomes 0xFF102030. Places beyond a shorter table
        // become opaque black, so nothing from an earlier frame's palette remains.
        for (int i = 0; i < 256; ++i)
            palette[i] = i < table.size() ? (0xFF000000u | (table[i] & 0xFFFFFFu)) : 0xFF000000u;
        return true;
    }
    case AnimationFormat::Webp:
        for (int y = 0; y < height; ++y)
            std::memcpy(s.frame->data[0] + y * s.frame->linesize[0], picture.constScanLine(y), std::size_t(width) * 4);
        return true;
    case AnimationFormat::Apng:
    case AnimationFormat::Mp4: {
        const uint8_t* source[1] = {picture.constBits()};
        const int stride[1] = {int(picture.bytesPerLine())};
        // sws_scale returns the number of rows it produced; anything but the full height is a
        // failure.
        if (sws_scale(s.scaler, source, stride, 0, height, s.frame->data, s.frame->linesize) != height) {
            why = QStringLiteral("cannot convert the frames' colours");
            return false;
        }
        return true;
    }
    }
    return false;
}

bool FfmpegAnimationEncoder::drain(Session& s, QString& why)
{
    // One frame may yield no packet or several. EAGAIN means the encoder wants more input, EOF
    // that it is empty after the flush; both are the normal end of the loop.
    for (;;) {
        const int code = avcodec_receive_packet(s.codec, s.packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF)
            return true;
        if (code < 0) {
            why = QStringLiteral("cannot encode: %1").arg(ffmpegError(code));
            return false;
        }
        // From the encoder's milliseconds to the muxer's unit: in a time base of 1/100, 40 ms
        // becomes 4.
        av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        const int written = av_interleaved_write_frame(s.muxer, s.packet);
        // The interleaving write takes over the packet's data and leaves it blank, so this is
        // harmless and the packet can be used for the next round.
        av_packet_unref(s.packet);
        if (written < 0) {
            why = writeFailure(written);
            return false;
        }
    }
}

}  // namespace

// Only the format is stored here; FFmpeg is not touched until Begin. The caller owns the returned
// object.
AnimationEncoder* NewFfmpegAnimationEncoder(AnimationFormat format)
{
    return new FfmpegAnimationEncoder(format);
}

}  // namespace frameloom
