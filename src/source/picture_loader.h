#pragma once

// Turns a source file into pictures of an imaging-engine object and answers
// how many frames a file has and how large it is. Nothing here shows a
// message: failure is a 0 result with the reason for the callers to say.

#include "engine/imaging_engine.h"
#include "source/decode_status.h"

#include <QSize>
#include <QString>

namespace frameloom {

// Why a file gave no picture.
struct LoadProblem {
    DecodeStatus status = DecodeStatus::Ok;
    QString reason;  // in words, without the file name ("Permission denied")
};

// Decodes fileName into target by its extension (see FileExtension):
//   ".bmp", ".jpg", ".png": target's list and picture are dropped and the
//     still becomes its 24-bit picture; returns 1. first is ignored, count
//     must be at least 1.
//   ".avi": ReadMovieFrames(target, fileName, first, count).
//   A JPEG that is only resampled down to resampledTo (or only checked) is
//   decoded at the smallest DCT scale that JpegScaleEighths allows for it;
//   empty resampledTo (the default) decodes every still whole.
//   anything else, a missing file, count <= 0, a file that is not what its
//   extension says (NotThisFormat), a damaged file or one beyond the size
//   limits: 0, target untouched (for stills), and problem (may be null) says
//   why; another extension is Unsupported.
int LoadPicture(ImagingEngine& target, const QString& fileName, int first, int count, LoadProblem* problem = nullptr,
                QSize resampledTo = QSize());

// Decodes a still by the format its first bytes announce (PNG, JPEG, BMP),
// whatever its name, as strictly as by its own: 1 with the still as target's
// picture, or 0 with problem (may be null) set, NotThisFormat when its bytes
// are none of those formats. resampledTo as for LoadPicture.
int LoadStillByContent(ImagingEngine& target, const QString& fileName, LoadProblem* problem = nullptr,
                       QSize resampledTo = QSize());

// Number of frames of the file; 0 when it is missing or unreadable. Stills
// count 1 without being opened; an AVI counts its chosen video stream; other
// files (and AVIs without a usable video stream) ask the engine's page count.
int CountFrames(const QString& fileName);

// Appends frames first .. first + count - 1 (1-based; first below 1 means 1)
// of the chosen video stream to target's list as 24-bit pictures, after
// dropping target's list and picture, and sets each item's delay to the frame
// period when the stream's rate is known. Returns the frames read, or 0 when
// the file cannot be read or the stream stops before the last wanted frame
// (frames read until then stay in the list).
int ReadMovieFrames(ImagingEngine& target, const QString& fileName, int first, int count);

// Frames of the chosen video stream of an AVI file; 0 without a decodable one.
int CountMovieFrames(const QString& fileName);

// Size of the file in bytes (64-bit: files over 2 GiB are not small); 0 when
// it cannot be opened.
qint64 FileSize(const QString& fileName);

}  // namespace frameloom
