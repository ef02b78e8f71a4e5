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
    OpenedMovie() = default;
    OpenedMovie(OpenedMovie&&) = default;
    OpenedMovie& operator=(OpenedMovie&&) = default;
    // A reader still held here is closed, or kept while a ReuseMovieReaders
    // lives.
    ~OpenedMovie();

    std::unique_ptr<MovieReader> reader;  // null unless status is Ok
    DecodeStatus status = DecodeStatus::Unreadable;
    QString fileName;
    // Why it did not open, in words without the file name ("the clip has no
    // video stream", "not a clip: ...", the memory its frames would need).
    QString reason;
};

// Opens the clip fileName, its container chosen by its extension
// (MovieKindOf). NotThisFormat for a name that is not a clip's; Unsupported
// when the movie module cannot be loaded.
OpenedMovie OpenMovie(const QString& fileName);

// While one lives, the reader an OpenedMovie still holds when it ends (the
// import's test load of a clip, a frame count) is kept open, and the next
// OpenMovie of the same unchanged file takes it up where it stopped: a clip
// test-loaded and then added to the source list is opened once and its
// first frame decoded once. One reader is kept at a time; it is closed when
// another is kept and when the last ReuseMovieReaders ends.
class ReuseMovieReaders {
public:
    ReuseMovieReaders();
    ~ReuseMovieReaders();
    ReuseMovieReaders(const ReuseMovieReaders&) = delete;
    ReuseMovieReaders& operator=(const ReuseMovieReaders&) = delete;
};

// Why a clip does or does not open: Ok, or the reason (TooLarge for frames
// beyond the picture limits or the clip's memory budget, so the import can
// say why); *reason (may be null) gets the words.
DecodeStatus MovieOpenStatus(const QString& fileName, QString* reason = nullptr);

// The first frame of a clip as shown (the open dialog's preview); null when
// it cannot be decoded, with the reason in *status when given.
QImage FirstMovieFrame(const QString& fileName, DecodeStatus* status = nullptr);

// The frame period in milliseconds (scale × 1000 / rate, in 64 bits);
// nothing when the clip gives no rate.
std::optional<int> MovieFramePeriodMs(const MovieFormat& format);

}  // namespace frameloom
