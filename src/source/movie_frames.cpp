#include "source/movie_frames.h"

#include "source/avi_headers.h"
#include "source/file_extension.h"
#include "source/movie_module.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace frameloom {

OpenedMovie OpenMovie(const QString& fileName)
{
    OpenedMovie opened;
    const std::optional<MovieKind> kind = MovieKindOf(fileName);
    if (!kind) {
        opened.status = DecodeStatus::NotThisFormat;
        return opened;
    }
    if (!QFileInfo(fileName).isFile()) {
        opened.status = DecodeStatus::Unreadable;
        return opened;
    }
    std::unique_ptr<MovieReader> reader = NewMovieReader(*kind);
    if (!reader) {
        opened.status = DecodeStatus::Unsupported;
        return opened;
    }
    opened.status = reader->Open(fileName, *kind);
    if (opened.status == DecodeStatus::Ok)
        opened.reader = std::move(reader);
    return opened;
}

DecodeStatus MovieOpenStatus(const QString& fileName)
{
    return OpenMovie(fileName).status;
}

namespace {

// Keeps the one frame asked for.
class FirstFrame final : public FrameReceiver {
public:
    QImage Buffer(int, QSize size) override { return QImage(size, QImage::Format_RGB888); }
    bool Take(int, const QImage& picture) override
    {
        frame = picture;
        return true;
    }
    bool Missing(int) override { return true; }
    QImage frame;
};

}  // namespace

QImage FirstMovieFrame(const QString& fileName, DecodeStatus* status)
{
    OpenedMovie opened = OpenMovie(fileName);
    DecodeStatus result = opened.status;
    FirstFrame receiver;
    if (opened.reader)
        result = opened.reader->Read({0}, receiver);
    if (status)
        *status = result;
    return receiver.frame;
}

std::optional<int> MovieFramePeriodMs(const MovieFormat& format)
{
    const std::optional<std::uint32_t> period = FramePeriodMs(format.scale, format.rate);
    if (!period)
        return std::nullopt;
    return int(std::min<std::uint32_t>(*period, INT_MAX));
}

}  // namespace frameloom
