#include "source/webp_animation_reader.h"

#include <QFile>
#include <QFileInfo>

#include <webp/demux.h>

#include <algorithm>
#include <climits>
#include <numeric>

namespace frameloom {

namespace {

// The canvas size and the start of each frame in milliseconds, with their
// total, as the container says.
struct CanvasTimes {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::vector<std::int64_t> starts;
    std::int64_t total = 0;
};

// False when the bytes are no WebP file.
bool ReadCanvasTimes(const WebPData& data, CanvasTimes& out)
{
    WebPDemuxer* demux = WebPDemux(&data);
    if (!demux)
        return false;
    out.width = WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH);
    out.height = WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT);
    const int count = int(WebPDemuxGetI(demux, WEBP_FF_FRAME_COUNT));
    WebPIterator it;
    if (count > 0 && WebPDemuxGetFrame(demux, 1, &it)) {
        do {
            out.starts.push_back(out.total);
            out.total += std::max(it.duration, 0);
        } while (WebPDemuxNextFrame(&it));
        WebPDemuxReleaseIterator(&it);
    }
    WebPDemuxDelete(demux);
    return true;
}

// Frame n is on screen at n × total / frames: the latest frame whose start
// is at or before that time, rounded to the nearest frame time.
std::vector<int> ShownFrames(const std::vector<std::int64_t>& starts, std::int64_t total)
{
    const int frames = int(starts.size());
    std::vector<int> shown(size_t(frames), 0);
    int k = 0;
    for (int n = 0; n < frames; ++n) {
        while (k + 1 < frames && (2 * starts[size_t(k + 1)] * frames + total) / (2 * total) <= n)
            ++k;
        shown[size_t(n)] = k;
    }
    return shown;
}

// The whole file is held while the clip is open; larger files are refused.
constexpr qint64 kMostFileBytes = 256LL * 1024 * 1024;
// A frame period for animations whose frames all claim no duration.
constexpr int kPeriodWithoutDurationsMs = 100;

class WebpAnimationReader final : public MovieReader {
public:
    ~WebpAnimationReader() override { Close(); }

    DecodeStatus Open(const QString& fileName, MovieKind kind) override;
    [[nodiscard]] const MovieFormat& Format() const override { return format_; }
    DecodeStatus Read(const std::vector<int>& frames, FrameReceiver& receiver) override;
    [[nodiscard]] bool Ended() const override { return ended_; }
    void SetThreads(int) override {}
    [[nodiscard]] MovieReadCounts Counts() const override { return counts_; }
    [[nodiscard]] std::int64_t DecoderBytes() const override { return decoderBytes_; }
    [[nodiscard]] QString Problem() const override { return problem_; }

private:
    void Close()
    {
        WebPAnimDecoderDelete(decoder_);
        decoder_ = nullptr;
    }
    bool DecodeUpTo(int frame);
    DecodeStatus Refuse(DecodeStatus status, const QString& problem)
    {
        problem_ = problem;
        return status;
    }

    QByteArray bytes_;
    WebPAnimDecoder* decoder_ = nullptr;
    MovieFormat format_;
    MovieReadCounts counts_;
    std::vector<int> shownFrame_;  // frame number → animation frame on screen then
    int decoded_ = -1;             // the animation frame the canvas holds
    bool ended_ = false;
    const uint8_t* canvas_ = nullptr;
    QImage picture_;  // canvas decoded_ as RGB, once asked for
    std::int64_t decoderBytes_ = 0;
    QString problem_;
};

DecodeStatus WebpAnimationReader::Open(const QString& fileName, MovieKind)
{
    Close();
    format_ = MovieFormat{};
    counts_ = MovieReadCounts{};
    shownFrame_.clear();
    decoded_ = -1;
    picture_ = QImage();
    decoderBytes_ = 0;
    problem_.clear();
    const QFileInfo info(fileName);
    if (!info.isFile())
        return Refuse(DecodeStatus::Unreadable, QStringLiteral("not a file that can be read"));
    if (info.size() > kMostFileBytes)
        return Refuse(DecodeStatus::TooLarge,
                      QStringLiteral("larger than the %1 MiB an animated WebP may have").arg(kMostFileBytes >> 20));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(DecodeStatus::Unreadable, file.errorString());
    bytes_ = file.readAll();
    const WebPData data{reinterpret_cast<const uint8_t*>(bytes_.constData()), size_t(bytes_.size())};

    // The canvas size and the frame durations from the container, before
    // the decoder allocates a canvas.
    CanvasTimes canvas;
    if (!ReadCanvasTimes(data, canvas))
        return Refuse(DecodeStatus::NotThisFormat,
                      QStringLiteral("not a clip: its bytes are not those of a WebP file"));
    const std::int64_t width = canvas.width;
    const std::int64_t height = canvas.height;
    std::vector<std::int64_t>& starts = canvas.starts;
    std::int64_t total = canvas.total;
    if (width <= 0 || height <= 0)
        return Refuse(DecodeStatus::Damaged, QStringLiteral("its canvas size cannot be read"));
    if (starts.empty())
        return Refuse(DecodeStatus::Damaged, QStringLiteral("the clip holds no frames"));
    if (!IsAcceptableFrameSize(width, height))
        return Refuse(DecodeStatus::TooLarge, FrameSizeBeyondLimits(width, height));
    // libwebp's decoder keeps two canvases of 32-bit pixels (the frame and
    // the one before, for disposal), beside the file and the picture made
    // of the canvas: counted before the decoder takes them.
    const std::int64_t pictureBytes = FramePictureBytes(width, height);
    decoderBytes_ = 2 * 4 * width * height + info.size();
    if (decoderBytes_ + pictureBytes > kClipDecodeBudgetBytes)
        return Refuse(DecodeStatus::TooLarge, ClipDecodeBeyondBudget(width, height, decoderBytes_ + pictureBytes));

    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return Refuse(DecodeStatus::Unsupported, QStringLiteral("libwebp's animation decoder is not available"));
    // Premultiplied: dropping alpha leaves transparent parts black.
    options.color_mode = MODE_rgbA;
    options.use_threads = 0;
    decoder_ = WebPAnimDecoderNew(&data, &options);
    if (!decoder_)
        return Refuse(DecodeStatus::Damaged, QStringLiteral("its animation cannot be read"));

    const int frames = int(starts.size());
    if (total <= 0) {
        total = std::int64_t(frames) * kPeriodWithoutDurationsMs;
        for (int k = 0; k < frames; ++k)
            starts[size_t(k)] = std::int64_t(k) * kPeriodWithoutDurationsMs;
    }
    shownFrame_ = ShownFrames(starts, total);
    format_.frameCount = frames;
    std::int64_t scale = total, rate = std::int64_t(frames) * 1000;
    const std::int64_t common = std::gcd(scale, rate);
    scale /= common;
    rate /= common;
    if (scale <= INT_MAX && rate <= INT_MAX) {
        format_.scale = std::uint32_t(scale);
        format_.rate = std::uint32_t(rate);
    }
    format_.frameSize = QSize(int(width), int(height));
    return DecodeStatus::Ok;
}

bool WebpAnimationReader::DecodeUpTo(int frame)
{
    if (frame < decoded_) {
        WebPAnimDecoderReset(decoder_);
        decoded_ = -1;
        ++counts_.seeks;
    }
    while (decoded_ < frame) {
        uint8_t* canvas = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder_, &canvas, &timestamp))
            return false;
        ++decoded_;
        ++counts_.decoded;
        canvas_ = canvas;
        picture_ = QImage();
    }
    return canvas_ != nullptr;
}

DecodeStatus WebpAnimationReader::Read(const std::vector<int>& frames, FrameReceiver& receiver)
{
    if (!decoder_)
        return DecodeStatus::Unreadable;
    bool missing = false;
    ended_ = false;
    bool broken = false;  // the animation stopped decoding: nothing after it decodes either
    for (const int n : frames) {
        const bool inside = n >= 0 && n < format_.frameCount;
        const int k = inside ? shownFrame_[size_t(n)] : -1;
        if (!inside || broken || !DecodeUpTo(k)) {
            broken = broken || inside;
            ended_ = ended_ || broken;
            missing = true;
            if (!receiver.Missing(n))
                break;
            continue;
        }
        if (picture_.isNull()) {
            const QSize size = format_.frameSize;
            QImage picture = receiver.Buffer(n, size);
            if (picture.isNull())
                return DecodeStatus::TooLarge;
            if (picture.size() != size || picture.format() != QImage::Format_RGB888)
                picture = QImage(size, QImage::Format_RGB888);
            for (int y = 0; y < size.height(); ++y) {
                const uint8_t* src = canvas_ + std::int64_t(y) * size.width() * 4;
                uint8_t* dst = picture.scanLine(y);
                for (int x = 0; x < size.width(); ++x) {
                    dst[3 * x] = src[4 * x];
                    dst[3 * x + 1] = src[4 * x + 1];
                    dst[3 * x + 2] = src[4 * x + 2];
                }
            }
            ++counts_.converted;
            picture_ = picture;
        }
        if (!receiver.Take(n, picture_))
            break;
    }
    return missing ? DecodeStatus::Damaged : DecodeStatus::Ok;
}

}  // namespace

std::unique_ptr<MovieReader> NewWebpAnimationReader()
{
    return std::make_unique<WebpAnimationReader>();
}

}  // namespace frameloom
