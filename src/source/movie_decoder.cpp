#include "source/movie_decoder.h"

#include "engine/imaging_engine.h"
#include "source/yuv_to_rgb.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace frameloom {

namespace {
// Bytes of a RIFF chunk header (id and size): the least one frame takes.
constexpr qint64 kChunkHeaderBytes = 8;
}  // namespace

struct MovieDecoder::State {
    AviHeaders headers;
    int stream = -1;
    std::uint32_t scale = 0;
    std::uint32_t rate = 0;
    int frameCount = 0;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* previous = nullptr;  // last decoded frame, to repeat over gaps

    ~State()
    {
        sws_freeContext(scaler);
        av_frame_free(&previous);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    AVRational FrameDuration() const { return AVRational{int(scale), int(rate)}; }

    // Item-local frame index of a decoded frame, from its timestamp.
    std::int64_t FrameIndex(const AVFrame* f, std::int64_t fallback) const
    {
        std::int64_t ts = f->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE)
            ts = f->pts;
        if (ts == AV_NOPTS_VALUE)
            return fallback;
        const AVStream* st = format->streams[stream];
        if (st->start_time != AV_NOPTS_VALUE)
            ts -= st->start_time;
        return av_rescale_q(ts, st->time_base, FrameDuration());
    }

    enum : int { kScaleRowAlign = 64 };
    std::vector<uint8_t> scaled;  // Convert's padded rows, reused between frames

    // The layout our own converter handles for a frame's pixel format; none
    // for formats libswscale converts quickly or that we do not know.
    static std::optional<YuvLayout> OwnLayout(int format)
    {
        switch (format) {
        case AV_PIX_FMT_YUVJ444P: return YuvLayout::Yuv444Full;
        case AV_PIX_FMT_YUV444P: return YuvLayout::Yuv444Limited;
        default: return std::nullopt;
        }
    }

    bool Convert(const AVFrame* f, QImage* out)
    {
        if (!IsAcceptablePictureSize(f->width, f->height) || f->format < 0)
            return false;
        if (const std::optional<YuvLayout> layout = OwnLayout(f->format)) {
            // libswscale has no fast path from 4:4:4 to RGB; this loop writes
            // exactly the pixels of each row, so the QImage rows are safe.
            QImage picture(f->width, f->height, QImage::Format_RGB888);
            if (picture.isNull())
                return false;
            const YuvPlanes planes{f->data[0], f->data[1], f->data[2],
                                   f->linesize[0], f->linesize[1], f->linesize[2]};
            ConvertYuvToRgb888(*layout, planes, f->width, f->height, picture.bits(),
                               picture.bytesPerLine());
            *out = std::move(picture);
            return true;
        }
        scaler = sws_getCachedContext(scaler, f->width, f->height, AVPixelFormat(f->format),
                                      f->width, f->height, AV_PIX_FMT_RGB24, SWS_BILINEAR,
                                      nullptr, nullptr, nullptr);
        if (!scaler)
            return false;
        QImage picture(f->width, f->height, QImage::Format_RGB888);
        if (picture.isNull())
            return false;
        // libswscale's vector code stores whole registers and may write past
        // the last pixel of a row up to the next multiple of its alignment,
        // which runs past the end of a QImage whose rows are only 4-byte
        // aligned (a 40-pixel-wide clip corrupted the heap). It writes into
        // rows padded to kScaleRowAlign with a spare row, then the pixels
        // are copied.
        const qsizetype rowBytes = qsizetype(f->width) * 3;
        const qsizetype stride = (rowBytes + kScaleRowAlign - 1) / kScaleRowAlign * kScaleRowAlign;
        scaled.resize(size_t(stride * (f->height + 1) + kScaleRowAlign));
        uint8_t* base = scaled.data();
        base += (kScaleRowAlign - reinterpret_cast<std::uintptr_t>(base) % kScaleRowAlign) % kScaleRowAlign;
        uint8_t* dst[4] = {base, nullptr, nullptr, nullptr};
        int dstStride[4] = {int(stride), 0, 0, 0};
        sws_scale(scaler, f->data, f->linesize, 0, f->height, dst, dstStride);
        for (int y = 0; y < f->height; ++y)
            std::memcpy(picture.scanLine(y), base + stride * y, size_t(rowBytes));
        *out = std::move(picture);
        return true;
    }
};

MovieDecoder::MovieDecoder() : state_(std::make_unique<State>()) {}
MovieDecoder::~MovieDecoder() = default;

int MovieDecoder::FrameCount() const { return state_->frameCount; }
std::uint32_t MovieDecoder::Scale() const { return state_->scale; }
std::uint32_t MovieDecoder::Rate() const { return state_->rate; }
int MovieDecoder::StreamIndex() const { return state_->stream; }
const AviHeaders& MovieDecoder::Headers() const { return state_->headers; }

DecodeStatus MovieDecoder::Open(const QString& fileName)
{
    state_ = std::make_unique<State>();
    State& s = *state_;
    // The program logs nothing; FFmpeg would print every damaged packet.
    av_log_set_level(AV_LOG_QUIET);

    const QFileInfo info(fileName);
    if (!info.isFile())
        return DecodeStatus::Unreadable;
    std::optional<AviHeaders> headers = ReadAviHeaders(fileName);
    if (!headers)
        return DecodeStatus::NotThisFormat;
    s.headers = *headers;
    s.stream = ChooseVideoStream(s.headers);
    if (s.stream < 0)
        return DecodeStatus::Unsupported;
    const AviStreamHeader& strh = s.headers.streams[size_t(s.stream)];

    // "file:" keeps a name from being read as another protocol, the forced
    // demuxer keeps a hostile file from being probed as a playlist.
    const QByteArray url = "file:" + QFile::encodeName(info.absoluteFilePath());
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const AVInputFormat* avi = av_find_input_format("avi");
    const int opened = avformat_open_input(&s.format, url.constData(), avi, &options);
    av_dict_free(&options);
    if (opened < 0)
        return DecodeStatus::Damaged;
    if (s.stream >= int(s.format->nb_streams))
        return DecodeStatus::Damaged;
    AVStream* st = s.format->streams[s.stream];
    if (st->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
        return DecodeStatus::Damaged;
    for (unsigned i = 0; i < s.format->nb_streams; ++i)
        if (int(i) != s.stream)
            s.format->streams[i]->discard = AVDISCARD_ALL;

    if (st->codecpar->width != 0 &&
        !IsAcceptablePictureSize(st->codecpar->width, std::abs(st->codecpar->height)))
        return DecodeStatus::TooLarge;

    const AVCodec* decoder = avcodec_find_decoder(st->codecpar->codec_id);
    if (!decoder)
        return DecodeStatus::Unsupported;
    s.codec = avcodec_alloc_context3(decoder);
    if (!s.codec || avcodec_parameters_to_context(s.codec, st->codecpar) < 0)
        return DecodeStatus::Unsupported;
    s.codec->thread_count = 0;
    if (avcodec_open2(s.codec, decoder, nullptr) < 0)
        return DecodeStatus::Unsupported;
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    s.previous = av_frame_alloc();
    if (!s.packet || !s.frame || !s.previous)
        return DecodeStatus::Unreadable;

    s.scale = strh.scale;
    s.rate = strh.rate;
    if (s.scale == 0 || s.rate == 0 || s.rate > INT_MAX || s.scale > INT_MAX) {
        // Frame numbering by timestamp needs some frame duration.
        s.scale = std::uint32_t(st->time_base.num > 0 ? st->time_base.num : 1);
        s.rate = std::uint32_t(st->time_base.den > 0 ? st->time_base.den : 1);
    }
    std::int64_t length = strh.length;
    if (length == 0 && st->nb_frames > 0)
        length = st->nb_frames;
    // Every frame, also a skipped one, is a chunk of at least its 8-byte
    // header: a header claiming more frames than the file can hold is not
    // believed.
    length = std::min<std::int64_t>(length, QFileInfo(fileName).size() / kChunkHeaderBytes);
    s.frameCount = int(std::min<std::int64_t>(length, INT_MAX));
    return DecodeStatus::Ok;
}

DecodeStatus MovieDecoder::Read(int first, int count, const FrameSink& sink, int* delivered)
{
    State& s = *state_;
    *delivered = 0;
    if (!s.codec)
        return DecodeStatus::Unreadable;
    first = std::max(first, 0);
    const std::int64_t end = std::min<std::int64_t>(std::int64_t(first) + std::max(count, 0), s.frameCount);
    if (first >= end)
        return DecodeStatus::Ok;

    AVStream* st = s.format->streams[s.stream];
    if (first > 0) {
        std::int64_t target = av_rescale_q(first, s.FrameDuration(), st->time_base);
        if (st->start_time != AV_NOPTS_VALUE)
            target += st->start_time;
        // Without an index the seek may fail; decoding from the start still works.
        if (av_seek_frame(s.format, s.stream, target, AVSEEK_FLAG_BACKWARD) >= 0)
            avcodec_flush_buffers(s.codec);
    }

    std::int64_t next = first;        // the next frame index to hand over
    std::int64_t lastIndex = -1;
    bool havePrevious = false;
    bool failed = false;

    auto hand = [&](const AVFrame* f) {
        QImage picture;
        if (!s.Convert(f, &picture)) {
            failed = true;
            return;
        }
        sink(picture);
        ++*delivered;
        ++next;
    };
    // Takes one decoded frame; returns false when no more are wanted.
    auto take = [&](AVFrame* f) {
        const std::int64_t index = s.FrameIndex(f, lastIndex + 1);
        lastIndex = index;
        if (index >= next) {
            // A skipped frame shows the picture before it (or this one).
            while (next < index && next < end && !failed)
                hand(havePrevious ? s.previous : f);
            if (next == index && next < end && !failed)
                hand(f);
        }
        av_frame_unref(s.previous);
        av_frame_move_ref(s.previous, f);
        havePrevious = true;
        return next < end && !failed;
    };
    auto drain = [&]() {
        for (;;) {
            const int got = avcodec_receive_frame(s.codec, s.frame);
            if (got < 0)
                return got == AVERROR(EAGAIN) || got == AVERROR_EOF;
            if (!take(s.frame))
                return false;
        }
    };

    bool wanted = true;
    while (wanted) {
        const int read = av_read_frame(s.format, s.packet);
        if (read < 0)
            break;
        if (s.packet->stream_index == s.stream) {
            // A damaged packet is dropped; its frame is repeated from the last one.
            avcodec_send_packet(s.codec, s.packet);
            wanted = drain();
        }
        av_packet_unref(s.packet);
    }
    if (wanted && !failed) {
        avcodec_send_packet(s.codec, nullptr);
        drain();
    }
    // Frames the timestamps promised at the very end but never delivered.
    return next >= end && !failed ? DecodeStatus::Ok : DecodeStatus::Damaged;
}

}  // namespace frameloom
