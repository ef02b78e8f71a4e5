#pragma once

// The source side's use of the movie module: opening a clip by its file
// name, and the whole-clip questions the import, the source list and the
// open dialog's preview ask. ReadMovieFrames and CountMovieFrames
// (picture_loader.h) are built on these.

#include "source/decode_status.h"
#include "source/movie_reader.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace frameloom {

struct OpenedMovie {
    std::unique_ptr<MovieReader> reader;  // null unless status is Ok
    DecodeStatus status = DecodeStatus::Unreadable;
};

// Opens the clip fileName, its container chosen by its extension
// (MovieKindOf). NotThisFormat for a name that is not a clip's; Unsupported
// when the movie module cannot be loaded.
OpenedMovie OpenMovie(const QString& fileName);

// Why a clip does or does not open: Ok, or the reason (TooLarge for frames
// beyond the picture limits, so the import can say why).
DecodeStatus MovieOpenStatus(const QString& fileName);

// The first frame of a clip as shown (the open dialog's preview); null when
// it cannot be decoded, with the reason in *status when given.
QImage FirstMovieFrame(const QString& fileName, DecodeStatus* status = nullptr);

// The frame period in milliseconds (scale × 1000 / rate, in 64 bits);
// nothing when the clip gives no rate.
std::optional<int> MovieFramePeriodMs(const MovieFormat& format);

}  // namespace frameloom
