#include "source/movie_decoder.h"

#include "source/avi_headers.h"
#include "source/decoder_memory.h"
#include "source/webp_animation_reader.h"
#include "source/yuv_scale.h"
#include "source/yuv_to_rgb.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include <sched.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace frameloom {

namespace {

// Bytes of a RIFF chunk header (id and size): the least one AVI frame takes.
constexpr qint64 kChunkHeaderBytes = 8;
// Without an index a seek costs a scan of the file; frames this close ahead
// are decoded forward instead.
constexpr std::int64_t kForwardWithoutIndex = 250;
// A read decodes on through at most this many frames no one asked for to
// reach a later key frame, and seeks to it past more. A seek empties the
// decoding threads' pipeline, and the first frame after it waits for the
// pipeline to fill again: on a 1080p H.264 clip a seek cost as much as
// decoding 2 frames on one thread and 8 frames on eight threads.
constexpr std::int64_t kMostFramesDecodedPast = 8;
// Decoding threads when the caller leaves the choice to the reader.
constexpr int kMostThreads = 8;
// The lead of an index's decode times over the presentation times is
// believed up to this many frames (H.264 reorders at most 16); more is
// damage, not reordering.
constexpr std::int64_t kMostReorderFrames = 16;
// Pixel aspect ratios beyond these are taken as damage, not as intent.
constexpr double kMostPixelAspect = 8.0;

// The processors this process may run on: fewer than the machine has when
// it is pinned (taskset, a container's CPU set).
int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return int(std::thread::hardware_concurrency());
}

const char* DemuxerOf(MovieKind kind)
{
    switch (kind) {
    case MovieKind::Avi:
        return "avi";
    case MovieKind::Mp4:
        return "mov";
    case MovieKind::Matroska:
        return "matroska";
    case MovieKind::Gif:
        return "gif";
    case MovieKind::Apng:
        return "apng";
    case MovieKind::Webp:
        break;
    }
    return nullptr;
}

// The container's name for messages, with its article.
const char* ContainerName(MovieKind kind)
{
    switch (kind) {
    case MovieKind::Avi:
        return "an AVI";
    case MovieKind::Mp4:
        return "an MP4 or QuickTime";
    case MovieKind::Matroska:
        return "a Matroska or WebM";
    case MovieKind::Gif:
        return "a GIF";
    case MovieKind::Apng:
        return "an APNG";
    case MovieKind::Webp:
        return "a WebP";
    }
    return "a clip";
}

// An MP4 or QuickTime file begins with its file-type box: a size, then "ftyp".
bool StartsWithFileTypeBox(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && file.read(8).mid(4) == QByteArrayLiteral("ftyp");
}

// Animation formats whose frames build on the canvas of the frames before:
// only their first frame is a starting point, whatever the demuxer says.
bool AnimationFormat(MovieKind kind)
{
    return kind == MovieKind::Gif || kind == MovieKind::Apng;
}

std::optional<YuvLayout> LibyuvLayout(const AVFrame* f)
{
    YuvLayout layout;
    switch (f->format) {
    case AV_PIX_FMT_YUVJ420P:
        layout.fullRange = true;
        [[fallthrough]];
    case AV_PIX_FMT_YUV420P:
        layout.sampling = ChromaSampling::Half;
        break;
    case AV_PIX_FMT_YUVJ422P:
        layout.fullRange = true;
        [[fallthrough]];
    case AV_PIX_FMT_YUV422P:
        layout.sampling = ChromaSampling::HalfWidth;
        break;
    case AV_PIX_FMT_YUVJ444P:
        layout.fullRange = true;
        [[fallthrough]];
    case AV_PIX_FMT_YUV444P:
        layout.sampling = ChromaSampling::Full;
        break;
    default:
        return std::nullopt;
    }
    if (f->color_range == AVCOL_RANGE_JPEG)
        layout.fullRange = true;
    switch (f->colorspace) {
    case AVCOL_SPC_BT709:
        layout.matrix = YuvMatrix::Bt709;
        break;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        layout.matrix = YuvMatrix::Bt2020;
        break;
    case AVCOL_SPC_UNSPECIFIED:
        // What players assume of an untagged clip: HD pictures are BT.709;
        // JPEG frames (full range) are BT.601 at any size.
        layout.matrix = !layout.fullRange && (f->height > 576 || f->width > 1024) ? YuvMatrix::Bt709 : YuvMatrix::Bt601;
        break;
    default:
        layout.matrix = YuvMatrix::Bt601;
        break;
    }
    return layout;
}

int SwsColorspaceOf(const AVFrame* f)
{
    switch (f->colorspace) {
    case AVCOL_SPC_BT709:
        return SWS_CS_ITU709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL:
        return SWS_CS_BT2020;
    case AVCOL_SPC_UNSPECIFIED:
        return f->height > 576 || f->width > 1024 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    default:
        return SWS_CS_ITU601;
    }
}

class FfmpegMovieReader final : public MovieReader {
public:
    ~FfmpegMovieReader() override { Close(); }

    DecodeStatus Open(const QString& fileName, MovieKind kind) override;
    [[nodiscard]] const MovieFormat& Format() const override { return format_; }
    DecodeStatus Read(const std::vector<int>& frames, FrameReceiver& receiver) override;
    [[nodiscard]] bool Ended() const override { return ended_; }
    void SetThreads(int threads) override { threads_ = std::max(0, threads); }
    [[nodiscard]] MovieReadCounts Counts() const override { return counts_; }
    [[nodiscard]] std::int64_t DecoderBytes() const override;
    [[nodiscard]] QString Problem() const override { return problem_; }

private:
    enum class Step { Resolved, End, Overshot, Lost };

    void Close();
    DecodeStatus Refuse(DecodeStatus status, const QString& problem);
    DecodeStatus PlanMemory();
    // The most the decoder's frames may take while the receiver holds
    // heldBytes of pictures: the budget less those, the reader's own
    // pictures and the decoder's other buffers; never less than its plan.
    [[nodiscard]] std::int64_t FramesCap(std::int64_t heldBytes) const;
    DecodeStatus OpenDemuxer();
    DecodeStatus OpenCodec();
    DecodeStatus ReadTiming(std::int64_t fileBytes);
    // The frame count and the slot of one frame, from the AVI header lists
    // or from the container's stream.
    DecodeStatus ReadAviTiming(std::int64_t fileBytes, std::int64_t& count);
    DecodeStatus ReadStreamTiming(std::int64_t fileBytes, std::int64_t& count);
    bool CountPackets(std::int64_t* count, std::int64_t* first, std::int64_t* span);
    void ReadDisplayTransform();

    [[nodiscard]] std::int64_t SlotOf(std::int64_t pts) const;
    [[nodiscard]] std::int64_t TimeOf(std::int64_t slot) const;
    std::int64_t FrameTime(const AVFrame* f) const;

    void ForgetPosition(bool fromStart);
    bool SeekDemuxerToStart();
    bool Rewind();
    void SeekTo(std::int64_t slot);
    bool SeekToTime(std::int64_t time);
    bool SeekBeforeKeyOf(std::int64_t slot);
    [[nodiscard]] const AVIndexEntry* KeyAtOrBefore(std::int64_t slot) const;
    [[nodiscard]] bool ForwardReaches(int w) const;
    bool NextFrame();
    Step DecodeUntilPast(int w);
    bool ResolveFrame(int w);
    [[nodiscard]] bool FailedBetween(std::int64_t after, std::int64_t upTo) const;
    QImage PictureOfHeld(int w, FrameReceiver& receiver, bool* refused);
    bool ConvertInto(const AVFrame* f, int width, int height, std::uint8_t* dst, qsizetype stride);
    // Converts (and scales) the srcWidth × srcHeight planes data of f's
    // format and colours with libswscale.
    bool SwsConvertInto(const AVFrame* f, const std::uint8_t* const data[], const int linesize[], int srcWidth,
                        int srcHeight, int width, int height, std::uint8_t* dst, qsizetype stride);

    QString fileName_;
    MovieKind kind_ = MovieKind::Avi;
    MovieFormat format_;
    int threads_ = 0;
    MovieReadCounts counts_;
    QString problem_;

    // The decoder's memory: planned at Open, counted while it decodes.
    DecoderMemoryPlan plan_;
    std::int64_t scratchBytes_ = 0;  // libswscale's rows, a frame before its turn, planes widened for its aspect
    std::int64_t pictureBytes_ = 0;  // one picture as shown
    std::shared_ptr<DecoderFrameCounter> counter_;
    // Frames come out of the codec in the order their packets go in, one for
    // one (no reordering, no frame threads): a held frame that the next
    // packet's frame will replace can be let go before it is decoded, so a
    // decoder that builds on its canvas (GIF) need not copy the canvas
    // because a frame of it is still held.
    bool inOrderCodec_ = false;
    int target_ = -1;            // the frame the decoding is going for
    bool heldReleased_ = false;  // held_ let go for a frame that did not come

    AVFormatContext* demuxer_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwsContext* scaler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* pending_ = nullptr;  // decoded, slot beyond the frame asked last
    AVFrame* held_ = nullptr;     // latest decoded frame at or before it
    int stream_ = -1;

    // Slot k (frame number k) begins at start_ + k × slotNum_ / slotDen_ in
    // the stream's time base.
    std::int64_t start_ = 0;
    std::int64_t slotNum_ = 1;
    std::int64_t slotDen_ = 1;
    bool keepsSkippedFrames_ = false;  // AVI: a frame the stream skips shows the one before
    // Seeks are not trusted: animations, and files without an index of their
    // own (an AVI cut before its idx1 handed frame 6 as frame 7 after a seek
    // on the index the demuxer builds while reading). Such clips are decoded
    // forward, from the start again to go back.
    bool fromStartOnly_ = false;
    // How far the index's key frame times lead their presentation times
    // (MP4 indexes by decode time, which B-frames shift before it).
    std::int64_t keyLead_ = 0;

    int quarterTurns_ = 0;  // clockwise turns a player applies
    AVRational pixelAspect_{1, 1};

    // Decoding position.
    bool fromStart_ = true;  // decoding from the first packet, no seek since
    bool draining_ = false;
    bool ended_ = false;
    std::int64_t ordinal_ = 0;  // frames out since the start, for frames without timestamps
    bool pendingValid_ = false;
    std::int64_t pendingSlot_ = 0;
    bool heldValid_ = false;
    std::int64_t heldSlot_ = 0;
    std::int64_t heldCover_ = 1;  // slots the held frame lasts
    bool heldDamaged_ = false;
    QImage heldPicture_;  // the held frame converted, once asked for
    bool heldUnconvertible_ = false;
    std::vector<std::int64_t> sentSlots_;     // packets sent whose frames have not come out
    std::vector<std::int64_t> failedSlots_;   // packets whose frames never came out
    std::vector<std::int64_t> skippedSlots_;  // empty AVI chunks
    std::vector<std::int64_t> corruptSlots_;  // packets known damaged

    std::vector<std::uint8_t> scaled_;   // libswscale's padded rows
    std::vector<std::uint8_t> widened_;  // the planes resampled for the pixel aspect
    QImage turned_;                      // a frame before its rotation
};

void FfmpegMovieReader::Close()
{
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_frame_free(&held_);
    av_frame_free(&pending_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    counter_.reset();
    avformat_close_input(&demuxer_);
}

DecodeStatus FfmpegMovieReader::Refuse(DecodeStatus status, const QString& problem)
{
    problem_ = problem;
    return status;
}

std::int64_t FfmpegMovieReader::DecoderBytes() const
{
    const std::int64_t live = counter_ ? counter_->LiveBytes() : 0;
    return std::max(plan_.framesBytes, live) + plan_.otherBytes + scratchBytes_;
}

std::int64_t FfmpegMovieReader::FramesCap(std::int64_t heldBytes) const
{
    return std::max(plan_.framesBytes,
                    kClipDecodeBudgetBytes - plan_.otherBytes - scratchBytes_ - pictureBytes_ - heldBytes);
}

// The decoder's memory at the threads it may use, and the reader's own
// pictures: refused when even one thread and one picture exceed the budget.
DecodeStatus FfmpegMovieReader::PlanMemory()
{
    const AVCodecParameters& par = *demuxer_->streams[stream_]->codecpar;
    const int most = threads_ > 0 ? threads_ : std::clamp(UsableProcessors(), 1, kMostThreads);
    plan_ = PlanDecoderMemory(par, most, kClipDecodeBudgetBytes);
    const QSize shown = format_.frameSize;
    pictureBytes_ = FramePictureBytes(shown.width(), shown.height());
    // Widened planes take at most three bytes a pixel, as a picture does.
    const bool widened = pixelAspect_.num != pixelAspect_.den;
    scratchBytes_ = pictureBytes_ * (1 + (quarterTurns_ != 0 ? 1 : 0) + (widened ? 1 : 0));
    const std::int64_t need = plan_.DecoderBytes() + scratchBytes_ + pictureBytes_;
    if (need > kClipDecodeBudgetBytes)
        return Refuse(DecodeStatus::TooLarge, ClipDecodeBeyondBudget(par.width, std::abs(par.height), need));
    return DecodeStatus::Ok;
}

DecodeStatus FfmpegMovieReader::OpenDemuxer()
{
    avformat_close_input(&demuxer_);
    // "file:" keeps a name from being read as another protocol, the forced
    // demuxer keeps a hostile file from being probed as a playlist, and the
    // whitelist keeps any container from opening other files or URLs.
    const QByteArray url = "file:" + QFile::encodeName(QFileInfo(fileName_).absoluteFilePath());
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const AVInputFormat* input = av_find_input_format(DemuxerOf(kind_));
    if (!input) {
        av_dict_free(&options);
        return DecodeStatus::Unsupported;
    }
    const int opened = avformat_open_input(&demuxer_, url.constData(), input, &options);
    av_dict_free(&options);
    if (opened < 0 && kind_ == MovieKind::Mp4 && StartsWithFileTypeBox(fileName_))
        // An MP4 that a recorder or a copy stopped before it wrote the index,
        // which comes last unless the file was made for streaming.
        return Refuse(DecodeStatus::Damaged,
                      QStringLiteral("the clip ends before its index (moov): it is cut off or was not finished"));
    if (opened < 0)
        return kind_ == MovieKind::Avi ? Refuse(DecodeStatus::Damaged, QStringLiteral("its AVI data cannot be read"))
                                       : Refuse(DecodeStatus::NotThisFormat,
                                                QStringLiteral("not a clip: its bytes are not those of %1 file")
                                                    .arg(QLatin1String(ContainerName(kind_))));
    if (stream_ < 0 && kind_ != MovieKind::Avi) {
        stream_ = av_find_best_stream(demuxer_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream_ < 0)
            return Refuse(DecodeStatus::Unsupported, QStringLiteral("the clip has no video stream"));
    }
    if (stream_ >= int(demuxer_->nb_streams))
        return Refuse(DecodeStatus::Damaged, QStringLiteral("its stream headers do not match its streams"));
    if (demuxer_->streams[stream_]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
        return Refuse(DecodeStatus::Damaged, QStringLiteral("its stream headers do not match its streams"));
    for (unsigned i = 0; i < demuxer_->nb_streams; ++i)
        demuxer_->streams[i]->discard = int(i) == stream_ ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    return DecodeStatus::Ok;
}

DecodeStatus FfmpegMovieReader::OpenCodec()
{
    const AVStream* st = demuxer_->streams[stream_];
    const AVCodec* decoder = avcodec_find_decoder(st->codecpar->codec_id);
    if (!decoder)
        return Refuse(DecodeStatus::Unsupported, QStringLiteral("no decoder for its video (%1)")
                                                     .arg(QLatin1String(avcodec_get_name(st->codecpar->codec_id))));
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, st->codecpar) < 0)
        return Refuse(DecodeStatus::Unsupported, QStringLiteral("its video decoder cannot be set up"));
    // Frame threads fill a pipeline before the first frame comes out, each
    // with frames of its own: 16 of them took 172 ms to hand over the first
    // frame of a 1080p H.264 clip, 8 took 37 ms and decode a block about as
    // fast.
    codec_->thread_count = plan_.threads;
    codec_->pkt_timebase = st->time_base;
    counter_ = DecoderFrameCounter::Attach(codec_, FramesCap(0));
    if (avcodec_open2(codec_, decoder, nullptr) < 0)
        return Refuse(DecodeStatus::Unsupported, QStringLiteral("its video decoder cannot be opened"));
    inOrderCodec_ = codec_->active_thread_type != FF_THREAD_FRAME && !(decoder->capabilities & AV_CODEC_CAP_DELAY)
                    && codec_->has_b_frames == 0;
    return DecodeStatus::Ok;
}

bool FfmpegMovieReader::CountPackets(std::int64_t* count, std::int64_t* first, std::int64_t* span)
{
    std::int64_t n = 0, lowest = INT64_MAX, highest = INT64_MIN, highestEnd = INT64_MIN;
    while (av_read_frame(demuxer_, packet_) >= 0) {
        if (packet_->stream_index == stream_ && packet_->size > 0 && !(packet_->flags & AV_PKT_FLAG_DISCARD)) {
            ++n;
            const std::int64_t ts = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
            if (ts != AV_NOPTS_VALUE) {
                lowest = std::min(lowest, ts);
                highest = std::max(highest, ts);
                highestEnd = std::max(highestEnd, ts + std::max<std::int64_t>(packet_->duration, 0));
            }
        }
        av_packet_unref(packet_);
    }
    *count = n;
    *first = lowest == INT64_MAX ? AV_NOPTS_VALUE : lowest;
    *span = 0;
    if (n > 0 && lowest != INT64_MAX) {
        *span = highestEnd - lowest;
        // The last frame's own duration, when the packets do not give it.
        if (highestEnd == highest && n > 1)
            *span += (highest - lowest) / (n - 1);
    }
    return n > 0;
}

void FfmpegMovieReader::ReadDisplayTransform()
{
    const AVStream* st = demuxer_->streams[stream_];
    quarterTurns_ = 0;
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (matrix && size >= 9 * sizeof(std::int32_t)) {
        std::int32_t m[9];
        std::memcpy(m, matrix, sizeof m);
        // av_display_rotation_get gives the counter-clockwise angle the
        // picture was turned by; a player turns it back.
        const double degrees = -av_display_rotation_get(m);
        if (std::isfinite(degrees)) {
            const long quarter = std::lround(degrees / 90.0);
            if (std::abs(degrees - 90.0 * double(quarter)) < 1.0)
                quarterTurns_ = int(((quarter % 4) + 4) % 4);
        }
    }
    AVRational aspect = st->sample_aspect_ratio.num > 0 ? st->sample_aspect_ratio : st->codecpar->sample_aspect_ratio;
    pixelAspect_ = AVRational{1, 1};
    if (aspect.num > 0 && aspect.den > 0) {
        const double value = av_q2d(aspect);
        if (value >= 1.0 / kMostPixelAspect && value <= kMostPixelAspect && aspect.num != aspect.den)
            pixelAspect_ = aspect;
    }
}

DecodeStatus FfmpegMovieReader::ReadTiming(std::int64_t fileBytes)
{
    const AVStream* st = demuxer_->streams[stream_];
    if (st->time_base.num <= 0 || st->time_base.den <= 0)
        return DecodeStatus::Damaged;
    std::int64_t count = 0;
    const DecodeStatus read =
        kind_ == MovieKind::Avi ? ReadAviTiming(fileBytes, count) : ReadStreamTiming(fileBytes, count);
    if (read != DecodeStatus::Ok)
        return read;
    if (slotNum_ <= 0 || slotDen_ <= 0)
        return DecodeStatus::Damaged;
    format_.frameCount = int(std::clamp<std::int64_t>(count, 0, INT_MAX));
    return DecodeStatus::Ok;
}

DecodeStatus FfmpegMovieReader::ReadAviTiming(std::int64_t fileBytes, std::int64_t& count)
{
    const AVStream* st = demuxer_->streams[stream_];
    const AVRational tb = st->time_base;
    // The AVI header lists' own rate, scale and length.
    std::optional<AviHeaders> headers = ReadAviHeaders(fileName_);
    if (!headers || stream_ >= int(headers->streams.size()))
        return DecodeStatus::Damaged;
    const AviStreamHeader& strh = headers->streams[size_t(stream_)];
    std::uint32_t scale = strh.scale, rate = strh.rate;
    format_.scale = scale;
    format_.rate = rate;
    if (scale == 0 || rate == 0 || rate > INT_MAX || scale > INT_MAX) {
        // Frame numbering by timestamp needs some frame duration.
        scale = std::uint32_t(tb.num);
        rate = std::uint32_t(tb.den);
    }
    count = strh.length;
    if (count == 0 && st->nb_frames > 0)
        count = st->nb_frames;
    // Every frame, also a skipped one, is a chunk of at least its 8-byte
    // header: a header claiming more frames than the file can hold is
    // not believed.
    count = std::min<std::int64_t>(count, fileBytes / kChunkHeaderBytes);
    start_ = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    slotNum_ = std::int64_t(scale) * tb.den;
    slotDen_ = std::int64_t(rate) * tb.num;
    keepsSkippedFrames_ = true;
    return DecodeStatus::Ok;
}

DecodeStatus FfmpegMovieReader::ReadStreamTiming(std::int64_t fileBytes, std::int64_t& count)
{
    AVStream* st = demuxer_->streams[stream_];
    const AVRational tb = st->time_base;
    count = st->nb_frames;
    std::int64_t duration = st->duration;
    std::int64_t first = st->start_time;
    if (count <= 0 || duration <= 0 || duration == AV_NOPTS_VALUE) {
        std::int64_t packets = 0, firstPacket = AV_NOPTS_VALUE, span = 0;
        CountPackets(&packets, &firstPacket, &span);
        if (count <= 0)
            count = packets;
        if (duration <= 0 || duration == AV_NOPTS_VALUE)
            duration = span;
        if (first == AV_NOPTS_VALUE)
            first = firstPacket;
        // Back to the first packet. Matroska seeks back and keeps the key
        // frames the pass met in its index; for the others a fresh
        // demuxer is the one sure way (containers that cannot seek).
        if (kind_ != MovieKind::Matroska || !SeekDemuxerToStart()) {
            const DecodeStatus reopened = OpenDemuxer();
            if (reopened != DecodeStatus::Ok)
                return reopened;
        }
        st = demuxer_->streams[stream_];
    }
    // Each frame takes at least a byte of the file.
    count = std::min<std::int64_t>(count, fileBytes);
    start_ = first != AV_NOPTS_VALUE ? first : 0;
    if (count > 0 && duration > 0) {
        slotNum_ = duration;
        slotDen_ = count;
    } else {
        AVRational fps =
            st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0 ? st->avg_frame_rate : st->r_frame_rate;
        if (fps.num <= 0 || fps.den <= 0)
            fps = AVRational{25, 1};
        slotNum_ = std::int64_t(tb.den) * fps.den;
        slotDen_ = std::int64_t(tb.num) * fps.num;
    }
    int scale = 0, rate = 0;
    // Seconds per frame: slotNum_ / slotDen_ time-base units. A hostile
    // header's durations and time base can overflow the products.
    std::int64_t num = 0, den = 0;
    if (!__builtin_mul_overflow(slotNum_, std::int64_t(tb.num), &num)
        && !__builtin_mul_overflow(slotDen_, std::int64_t(tb.den), &den)
        && av_reduce(&scale, &rate, num, den, INT_MAX) >= 0 && scale > 0 && rate > 0) {
        format_.scale = std::uint32_t(scale);
        format_.rate = std::uint32_t(rate);
    }
    return DecodeStatus::Ok;
}

DecodeStatus FfmpegMovieReader::Open(const QString& fileName, MovieKind kind)
{
    Close();
    format_ = MovieFormat{};
    counts_ = MovieReadCounts{};
    fileName_ = fileName;
    kind_ = kind;
    stream_ = -1;
    problem_.clear();
    plan_ = DecoderMemoryPlan{};
    scratchBytes_ = pictureBytes_ = 0;
    // The program logs nothing; FFmpeg would print every damaged packet.
    av_log_set_level(AV_LOG_QUIET);
    // No single allocation of FFmpeg's may exceed the largest picture at 24
    // bits (256 Mi pixels): a 2 KB clip's header claimed a 2 GB table.
    av_max_alloc(std::size_t(768) << 20);

    const QFileInfo info(fileName);
    if (!info.isFile())
        return Refuse(DecodeStatus::Unreadable, QStringLiteral("not a file that can be read"));
    if (!DemuxerOf(kind))
        return Refuse(DecodeStatus::Unsupported, QStringLiteral("no reader for this kind of clip"));
    if (kind == MovieKind::Avi) {
        const std::optional<AviHeaders> headers = ReadAviHeaders(fileName);
        if (!headers)
            return Refuse(DecodeStatus::NotThisFormat,
                          QStringLiteral("not a clip: its bytes are not those of an AVI file"));
        stream_ = ChooseVideoStream(*headers);
        if (stream_ < 0)
            return Refuse(DecodeStatus::Unsupported, QStringLiteral("the clip has no video stream"));
    }
    packet_ = av_packet_alloc();
    pending_ = av_frame_alloc();
    held_ = av_frame_alloc();
    if (!packet_ || !pending_ || !held_)
        return DecodeStatus::Unreadable;
    DecodeStatus status = OpenDemuxer();
    if (status != DecodeStatus::Ok)
        return status;
    const AVCodecParameters* par = demuxer_->streams[stream_]->codecpar;
    if (par->width != 0 && !IsAcceptableFrameSize(par->width, std::abs(par->height)))
        return Refuse(DecodeStatus::TooLarge, FrameSizeBeyondLimits(par->width, std::abs(par->height)));
    status = ReadTiming(info.size());
    if (status != DecodeStatus::Ok)
        return problem_.isEmpty() ? Refuse(status, QStringLiteral("its frame timing cannot be read")) : status;
    if (format_.frameCount == 0)
        return Refuse(DecodeStatus::Damaged, QStringLiteral("the clip holds no frames"));
    ReadDisplayTransform();
    // Matroska reads its index (the cues, at the end of most files) only when
    // first asked to seek: a clip whose index stayed unread would be decoded
    // from its start for every frame.
    if (kind == MovieKind::Matroska && avformat_index_get_entries_count(demuxer_->streams[stream_]) == 0)
        SeekDemuxerToStart();
    fromStartOnly_ = AnimationFormat(kind) || avformat_index_get_entries_count(demuxer_->streams[stream_]) == 0;
    keyLead_ = 0;
    if (!fromStartOnly_) {
        // The first frame is shown at start_; the first entry of an index by
        // decode time lies before it by the reordering delay.
        const AVIndexEntry* first = avformat_index_get_entry(demuxer_->streams[stream_], 0);
        if (first && first->timestamp < start_)
            keyLead_ = std::min(start_ - first->timestamp, TimeOf(kMostReorderFrames) - start_);
    }
    par = demuxer_->streams[stream_]->codecpar;
    int width = par->width;
    const int height = std::abs(par->height);
    if (pixelAspect_.num != pixelAspect_.den)
        width = int(std::lround(double(width) * av_q2d(pixelAspect_)));
    if (width > 0 && height > 0) {
        if (!IsAcceptableFrameSize(width, height))
            return Refuse(DecodeStatus::TooLarge, FrameSizeBeyondLimits(width, height));
        format_.frameSize = quarterTurns_ % 2 ? QSize(height, width) : QSize(width, height);
    }
    status = PlanMemory();
    if (status != DecodeStatus::Ok)
        return status;
    status = OpenCodec();
    if (status != DecodeStatus::Ok)
        return status;
    ForgetPosition(true);
    return DecodeStatus::Ok;
}

std::int64_t FfmpegMovieReader::SlotOf(std::int64_t pts) const
{
    const std::int64_t offset = pts - start_;
    const std::int64_t slot = av_rescale_rnd(offset, slotDen_, slotNum_, AV_ROUND_NEAR_INF);
    return slot;
}

std::int64_t FfmpegMovieReader::TimeOf(std::int64_t slot) const
{
    return start_ + av_rescale_rnd(slot, slotNum_, slotDen_, AV_ROUND_DOWN);
}

// The time of the packet the frame came from, as the packets sent are
// counted: FFmpeg's best-effort timestamp guesses another one (the decode
// time) once the times it meets in a variable-rate clip do not rise steadily,
// and a frame counted at another time than its packet made that packet look
// failed and the frames after it undecodable.
std::int64_t FfmpegMovieReader::FrameTime(const AVFrame* f) const
{
    return f->pts != AV_NOPTS_VALUE ? f->pts : f->best_effort_timestamp;
}

void FfmpegMovieReader::ForgetPosition(bool fromStart)
{
    fromStart_ = fromStart;
    draining_ = false;
    ended_ = false;
    ordinal_ = 0;
    pendingValid_ = false;
    heldValid_ = false;
    heldReleased_ = false;
    heldPicture_ = QImage();
    heldUnconvertible_ = false;
    av_frame_unref(pending_);
    av_frame_unref(held_);
    sentSlots_.clear();
    failedSlots_.clear();
    skippedSlots_.clear();
    corruptSlots_.clear();
}

bool FfmpegMovieReader::SeekDemuxerToStart()
{
    const AVStream* st = demuxer_->streams[stream_];
    const std::int64_t first = st->start_time != AV_NOPTS_VALUE ? st->start_time : start_;
    return avformat_seek_file(demuxer_, stream_, INT64_MIN, first, first, 0) >= 0;
}

bool FfmpegMovieReader::Rewind()
{
    if (fromStartOnly_ || !SeekDemuxerToStart()) {
        if (OpenDemuxer() != DecodeStatus::Ok)
            return false;
    }
    avcodec_flush_buffers(codec_);
    ForgetPosition(true);
    return true;
}

const AVIndexEntry* FfmpegMovieReader::KeyAtOrBefore(std::int64_t slot) const
{
    return avformat_index_get_entry_from_timestamp(demuxer_->streams[stream_], TimeOf(slot) - keyLead_,
                                                   AVSEEK_FLAG_BACKWARD);
}

bool FfmpegMovieReader::SeekToTime(std::int64_t time)
{
    if (av_seek_frame(demuxer_, stream_, time, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    avcodec_flush_buffers(codec_);
    ForgetPosition(false);
    ++counts_.seeks;
    return true;
}

// To the key frame at or before slot.
void FfmpegMovieReader::SeekTo(std::int64_t slot)
{
    if (slot <= 0 || fromStartOnly_ || !SeekToTime(TimeOf(slot)))
        Rewind();
}

// To the key frame before the one at or before slot: where a seek to slot
// landed on a key frame shown after it.
bool FfmpegMovieReader::SeekBeforeKeyOf(std::int64_t slot)
{
    const AVIndexEntry* key = KeyAtOrBefore(slot);
    if (!key)
        return false;
    const AVIndexEntry* before =
        avformat_index_get_entry_from_timestamp(demuxer_->streams[stream_], key->timestamp - 1, AVSEEK_FLAG_BACKWARD);
    return before && before->timestamp < key->timestamp && SeekToTime(before->timestamp + keyLead_);
}

bool FfmpegMovieReader::ForwardReaches(int w) const
{
    if (heldValid_ && heldSlot_ > w)
        return false;  // behind what was decoded
    if (pendingValid_ && pendingSlot_ > w)
        return heldValid_;  // w lies between the two frames at hand
    if (ended_)
        return heldValid_;
    if (fromStartOnly_)
        return true;
    const std::int64_t at = heldValid_ ? heldSlot_ : pendingValid_ ? pendingSlot_ : (fromStart_ ? 0 : -1);
    if (at < 0)
        return false;
    AVStream* st = demuxer_->streams[stream_];
    if (avformat_index_get_entries_count(st) > 0) {
        // Decided by the frames decoded so far and the index alone, never by
        // how far the decoding threads have read ahead, so that a read does
        // the same work with any number of threads.
        const AVIndexEntry* key = KeyAtOrBefore(w);
        if (!key)
            return true;
        const std::int64_t last = pendingValid_ ? pendingSlot_ : heldValid_ ? heldSlot_ : -1;
        return SlotOf(key->timestamp + keyLead_) - last - 1 <= kMostFramesDecodedPast;
    }
    return w - at <= kForwardWithoutIndex;
}

// Reads and decodes until one more frame comes out into pending_; false at
// the end of the stream (or of what of it can be read).
bool FfmpegMovieReader::NextFrame()
{
    for (;;) {
        const int got = avcodec_receive_frame(codec_, pending_);
        if (got == 0) {
            ++counts_.decoded;
            return true;
        }
        if (got == AVERROR_EOF) {
            ended_ = true;
            return false;
        }
        if (got != AVERROR(EAGAIN)) {
            // A frame the codec gave up on; its packet stays among the sent
            // ones and so is known as failed once a later frame comes out.
            if (draining_) {
                ended_ = true;
                return false;
            }
            continue;
        }
        if (draining_) {
            ended_ = true;
            return false;
        }
        const int read = av_read_frame(demuxer_, packet_);
        if (read < 0) {
            // The end, or the point where a cut file stops: what the codec
            // still holds comes out first.
            avcodec_send_packet(codec_, nullptr);
            draining_ = true;
            continue;
        }
        if (packet_->stream_index != stream_) {
            av_packet_unref(packet_);
            continue;
        }
        if (packet_->size <= 0) {
            // An empty chunk is a frame the AVI stream skips: its slot gets no
            // frame of its own and shows the one before.
            if (packet_->pts != AV_NOPTS_VALUE)
                skippedSlots_.push_back(SlotOf(packet_->pts));
            av_packet_unref(packet_);
            continue;
        }
        if (packet_->pts != AV_NOPTS_VALUE && !(packet_->flags & AV_PKT_FLAG_DISCARD))
            sentSlots_.push_back(SlotOf(packet_->pts));
        // A packet the demuxer knows to be damaged (cut short by the end of a
        // cut file): its frame may decode with pixels of another.
        const bool corrupt = packet_->flags & AV_PKT_FLAG_CORRUPT;
        const std::int64_t corruptSlot = packet_->pts != AV_NOPTS_VALUE ? SlotOf(packet_->pts) : INT64_MIN;
        // The held frame is no longer the one on screen at the target once
        // this packet's frame comes out: let go of it first, so the decoder
        // writes its next frame into its canvas instead of into a copy.
        if (inOrderCodec_ && heldValid_ && !heldReleased_ && packet_->pts != AV_NOPTS_VALUE) {
            const std::int64_t slot = SlotOf(packet_->pts);
            if (slot > heldSlot_ && slot <= target_) {
                av_frame_unref(held_);
                heldPicture_ = QImage();
                heldReleased_ = true;
            }
        }
        // A packet the codec refuses stays among the sent ones, and so is
        // known as failed once a later frame comes out.
        avcodec_send_packet(codec_, packet_);
        av_packet_unref(packet_);
        if (corrupt && corruptSlot != INT64_MIN)
            corruptSlots_.push_back(corruptSlot);
    }
}

bool FfmpegMovieReader::FailedBetween(std::int64_t after, std::int64_t upTo) const
{
    for (std::int64_t slot : failedSlots_)
        if (slot > after && slot <= upTo)
            return true;
    return false;
}

FfmpegMovieReader::Step FfmpegMovieReader::DecodeUntilPast(int w)
{
    target_ = w;
    for (;;) {
        if (pendingValid_) {
            if (pendingSlot_ > w)
                return heldValid_ ? Step::Resolved : Step::Overshot;
            // pending_ is at or before w: the latest such frame is the one shown.
            av_frame_unref(held_);
            av_frame_move_ref(held_, pending_);
            heldValid_ = true;
            heldReleased_ = false;
            heldSlot_ = pendingSlot_;
            heldDamaged_ = (held_->flags & AV_FRAME_FLAG_CORRUPT) || held_->decode_error_flags != 0
                           || std::find(corruptSlots_.begin(), corruptSlots_.end(), heldSlot_) != corruptSlots_.end();
            heldCover_ = 1;
            if (held_->pkt_duration > 0)
                heldCover_ = std::max<std::int64_t>(
                    1, av_rescale_rnd(held_->pkt_duration, slotDen_, slotNum_, AV_ROUND_NEAR_INF));
            heldPicture_ = QImage();
            heldUnconvertible_ = false;
            pendingValid_ = false;
            // Only slots after the held frame matter from now on.
            std::erase_if(failedSlots_, [&](std::int64_t slot) { return slot <= heldSlot_; });
            std::erase_if(skippedSlots_, [&](std::int64_t slot) { return slot <= heldSlot_; });
            std::erase_if(corruptSlots_, [&](std::int64_t slot) { return slot < heldSlot_; });
        }
        if (!NextFrame())
            return heldValid_ ? Step::End : Step::Overshot;
        const std::int64_t ts = FrameTime(pending_);
        std::int64_t slot = 0;
        if (ts != AV_NOPTS_VALUE) {
            slot = SlotOf(ts);
        } else if (fromStart_) {
            slot = ordinal_;
        } else {
            av_frame_unref(pending_);
            return Step::Lost;
        }
        ++ordinal_;
        // Packets sent for slots before this frame that gave no frame failed.
        std::vector<std::int64_t> still;
        for (std::int64_t sentSlot : sentSlots_) {
            if (sentSlot < slot)
                failedSlots_.push_back(sentSlot);
            else if (sentSlot > slot)
                still.push_back(sentSlot);
        }
        sentSlots_.swap(still);
        if (heldValid_ && slot < heldSlot_) {
            av_frame_unref(pending_);  // out of order (a leading frame after a seek)
            continue;
        }
        pendingValid_ = true;
        pendingSlot_ = slot;
    }
}

// Decodes until it is known which frame is on screen at slot w: true with
// it in held_, false when w cannot be decoded.
bool FfmpegMovieReader::ResolveFrame(int w)
{
    if (!ForwardReaches(w))
        SeekTo(w);
    for (int attempt = 0;; ++attempt) {
        const Step step = DecodeUntilPast(w);
        switch (step) {
        case Step::Resolved:
            return heldSlot_ <= w && !FailedBetween(heldSlot_, w) && !heldDamaged_ && !heldReleased_;
        case Step::End:
            // A held frame let go for a packet at or before w that gave no
            // frame: w's frame failed.
            if (heldDamaged_ || heldReleased_ || FailedBetween(heldSlot_, w))
                return false;
            // After the last frame: it lasts its own duration; what the length
            // promised beyond that was never in the stream (a cut file),
            // unless the AVI stream skipped those frames on purpose.
            if (w < heldSlot_ + heldCover_)
                return true;
            if (!keepsSkippedFrames_)
                return false;
            for (std::int64_t slot = heldSlot_ + 1; slot <= w; ++slot)
                if (std::find(skippedSlots_.begin(), skippedSlots_.end(), slot) == skippedSlots_.end())
                    return false;
            return true;
        case Step::Overshot:
            if (fromStart_) {
                // Before the first frame (a clip whose first timestamp is late):
                // the first frame is what shows.
                if (!pendingValid_)
                    return false;
                av_frame_unref(held_);
                av_frame_move_ref(held_, pending_);
                pendingValid_ = false;
                heldValid_ = true;
                heldReleased_ = false;
                heldSlot_ = w;
                heldDamaged_ = (held_->flags & AV_FRAME_FLAG_CORRUPT) || held_->decode_error_flags != 0;
                heldPicture_ = QImage();
                heldUnconvertible_ = false;
                return !heldDamaged_;
            }
            // The seek landed on a key frame shown after w (an index by
            // decode time): the key frame before it, and at last the start.
            if (attempt == 0 && SeekBeforeKeyOf(w))
                break;
            if (!Rewind())
                return false;
            break;
        case Step::Lost:
            if (!Rewind())
                return false;
            break;
        }
    }
}

bool FfmpegMovieReader::ConvertInto(const AVFrame* f, int width, int height, std::uint8_t* dst, qsizetype stride)
{
    const std::optional<YuvLayout> layout = LibyuvLayout(f);
    if (!layout)
        return SwsConvertInto(f, f->data, f->linesize, f->width, f->height, width, height, dst, stride);
    YuvPlanes planes{f->data[0], f->data[1], f->data[2], f->linesize[0], f->linesize[1], f->linesize[2]};
    // A pixel aspect: the planes are resampled first (see yuv_scale.h), and
    // converted at the size shown.
    if ((width != f->width || height != f->height)
        && !ScaleYuv(layout->sampling, planes, f->width, f->height, width, height, widened_, &planes))
        return false;
    if (ConvertsExactly(*layout))
        return ConvertYuvToRgb888(*layout, planes, width, height, dst, stride);
    const std::uint8_t* const data[4] = {planes.y, planes.u, planes.v, nullptr};
    const int linesize[4] = {planes.yStride, planes.uStride, planes.vStride, 0};
    return SwsConvertInto(f, data, linesize, width, height, width, height, dst, stride);
}

bool FfmpegMovieReader::SwsConvertInto(const AVFrame* f, const std::uint8_t* const data[], const int linesize[],
                                       int srcWidth, int srcHeight, int width, int height, std::uint8_t* dst,
                                       qsizetype stride)
{
    const bool scaling = width != srcWidth || height != srcHeight;
    scaler_ = sws_getCachedContext(scaler_, srcWidth, srcHeight, AVPixelFormat(f->format), width, height,
                                   AV_PIX_FMT_RGB24, scaling ? SWS_BICUBIC : SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_)
        return false;
    const bool fullRange = f->color_range == AVCOL_RANGE_JPEG || f->format == AV_PIX_FMT_YUVJ420P
                           || f->format == AV_PIX_FMT_YUVJ422P || f->format == AV_PIX_FMT_YUVJ444P;
    const int* coefficients = sws_getCoefficients(SwsColorspaceOf(f));
    sws_setColorspaceDetails(scaler_, coefficients, fullRange ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
                             1 << 16, 1 << 16);
    // libswscale's vector code stores whole registers and may write past the
    // last pixel of a row up to the next multiple of its alignment, which
    // runs past the end of a QImage whose rows are only 4-byte aligned (a
    // 40-pixel-wide clip corrupted the heap). It writes into rows padded to
    // kRowAlign with a spare row, then the pixels are copied.
    enum : int { kRowAlign = 64 };
    const qsizetype rowBytes = qsizetype(width) * 3;
    const qsizetype padded = (rowBytes + kRowAlign - 1) / kRowAlign * kRowAlign;
    scaled_.resize(size_t(padded * (height + 1) + kRowAlign));
    uint8_t* base = scaled_.data();
    base += (kRowAlign - reinterpret_cast<std::uintptr_t>(base) % kRowAlign) % kRowAlign;
    uint8_t* planes[4] = {base, nullptr, nullptr, nullptr};
    int strides[4] = {int(padded), 0, 0, 0};
    if (sws_scale(scaler_, data, linesize, 0, srcHeight, planes, strides) <= 0)
        return false;
    for (int y = 0; y < height; ++y)
        std::memcpy(dst + stride * y, base + padded * y, size_t(rowBytes));
    return true;
}

QImage FfmpegMovieReader::PictureOfHeld(int w, FrameReceiver& receiver, bool* refused)
{
    *refused = false;
    if (!heldPicture_.isNull())
        return heldPicture_;
    if (heldUnconvertible_)
        return {};
    const AVFrame* f = held_;
    heldUnconvertible_ = true;
    if (!IsAcceptableFrameSize(f->width, f->height) || f->format < 0)
        return {};
    int width = f->width;
    const int height = f->height;
    if (pixelAspect_.num != pixelAspect_.den)
        width = int(std::clamp<long>(std::lround(double(width) * av_q2d(pixelAspect_)), 1, kMaxPictureSide));
    if (!IsAcceptableFrameSize(width, height))
        return {};
    const QSize shown = quarterTurns_ % 2 ? QSize(height, width) : QSize(width, height);
    QImage picture = receiver.Buffer(w, shown);
    if (picture.isNull()) {
        *refused = true;
        return {};
    }
    if (picture.size() != shown || picture.format() != QImage::Format_RGB888) {
        picture = QImage(shown, QImage::Format_RGB888);
        if (picture.isNull())
            return {};
    }
    if (quarterTurns_ == 0) {
        if (!ConvertInto(f, width, height, picture.bits(), picture.bytesPerLine()))
            return {};
    } else {
        if (turned_.size() != QSize(width, height))
            turned_ = QImage(width, height, QImage::Format_RGB888);
        if (turned_.isNull() || !ConvertInto(f, width, height, turned_.bits(), turned_.bytesPerLine()))
            return {};
        RotateRgb888(turned_.constBits(), turned_.bytesPerLine(), width, height, quarterTurns_, picture.bits(),
                     picture.bytesPerLine());
    }
    ++counts_.converted;
    heldUnconvertible_ = false;
    heldPicture_ = picture;
    return picture;
}

DecodeStatus FfmpegMovieReader::Read(const std::vector<int>& frames, FrameReceiver& receiver)
{
    if (!codec_)
        return DecodeStatus::Unreadable;
    bool missing = false;
    bool squeezed = false;  // the decoder was refused memory the receiver's pictures hold
    counter_->TakeRefusal();
    for (const int w : frames) {
        // What the receiver holds of the clip's budget is not the decoder's.
        counter_->SetCap(FramesCap(receiver.HeldBytes()));
        bool ok = false;
        QImage picture;
        if (w >= 0 && w < format_.frameCount && ResolveFrame(w)) {
            bool refused = false;
            picture = PictureOfHeld(w, receiver, &refused);
            if (refused)
                return DecodeStatus::TooLarge;
            ok = !picture.isNull();
        }
        squeezed = counter_->TakeRefusal() || squeezed;
        if (!ok) {
            missing = true;
            if (!receiver.Missing(w))
                break;
        } else if (!receiver.Take(w, picture)) {
            break;
        }
    }
    if (squeezed)
        return DecodeStatus::TooLarge;
    return missing ? DecodeStatus::Damaged : DecodeStatus::Ok;
}

}  // namespace

std::unique_ptr<MovieReader> NewFfmpegMovieReader()
{
    return std::make_unique<FfmpegMovieReader>();
}

MovieReader* NewBuiltInMovieReader(MovieKind kind)
{
    if (kind == MovieKind::Webp)
        return NewWebpAnimationReader().release();
    return NewFfmpegMovieReader().release();
}

}  // namespace frameloom
