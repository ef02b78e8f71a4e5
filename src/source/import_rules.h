#pragma once

// The window-free parts of importing source files: the limits of one import,
// the order in which chosen files are added, and the test load of one file.

#include "engine/imaging_engine.h"
#include "engine/task_progress.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace frameloom {

enum : int { kMaxImportFiles = 100 };                 // an import takes fewer files
inline constexpr qint64 kMaxImportBytes = 1LL << 30;  // and fewer bytes in all

// Error codes of a test load besides the engine's own results.
enum ImportError : int {
    kImportOk = 0,
    kImportFailed = 1,      // the loader raised a failure
    kImportTooLarge = 6,    // beyond kMaxPictureSide / kMaxPicturePixels: `Errors`/6 says so
    kImportUnreadable = 7,  // no picture, or no completion in time
};

enum class ImportLimit { Ok, TooManyFiles, TooLarge };

// Too many files is decided without measuring any; sizes are summed in 64
// bits. sizeOf defaults to FileSize.
ImportLimit CheckImportLimits(const QStringList& names, const std::function<qint64(const QString&)>& sizeOf = {});

// The order the files are added in: sorted without regard to case in the
// locale's order, so that the source list holds them in name order whether
// each is inserted behind (after) or in front of (before) the last one added.
QStringList ImportSequence(QStringList names, bool before);

// The whole-second clock of the engine loader's completion wait; tests
// replace it. Pause lets a moment pass between two looks at the clock.
class ImportClock {
public:
    virtual ~ImportClock() = default;
    virtual qint64 NowSeconds() = 0;
    virtual void Pause() = 0;
};
ImportClock& SystemImportClock();

enum : int { kLoaderWaitSeconds = 2 };

// Waits until progress (set by the engine's progress handler) reads 100, at
// most until the clock passes deadline: 0, or kImportUnreadable on time-out.
int WaitForLoader(const int& progress, ImportClock& clock, qint64 deadline);

// Test-loads one chosen file into work: LoadPicture for the first frame,
// which reads a JPEG, PNG or BMP by its bytes whatever its name. Only a file
// none of the project's decoders reads (another picture format) gets the
// engine's Load, which then has kLoaderWaitSeconds after it returns to
// report 100 % progress. A file a decoder refused as damaged, too large or
// unreadable is refused, never accepted by a laxer loader. Returns 0 when work holds a
// picture, else the code for ReportErrorCode: kImportTooLarge for a picture
// or clip whose frames exceed the size limits, so the message says why;
// reason (may be null) receives the words for any failure, without the file
// name ("Permission denied", "damaged JPEG data: Premature end of JPEG file").
// resampledTo as for LoadPicture: a still that is only resampled down to
// that size (or only checked) may be decoded smaller than its own size.
int TestLoadSource(ImagingEngine& work, const QString& fileName, ImportClock& clock, QString* reason = nullptr,
                   QSize resampledTo = QSize());

// The test load of every file of an import, before any of them joins the
// source list (the window's import and `frameloom-cli make` both run it).
struct ImportTrial {
    struct Failure {
        QString file;
        int code = kImportFailed;  // TestLoadSource's result
        QString reason;            // its words; may be empty
    };
    QStringList accepted;  // the files that loaded, in the order given
    std::vector<Failure> failures;
    bool cancelled = false;  // progress asked to stop; accepted is incomplete
};
// Called for each file that loaded, right after its test load.
using ImportAccepted = std::function<void(const QString& file)>;
// Test-loads files in the order given, each into a fresh picture so that
// nothing of the one before stays: one progress step before each file and
// one when all are done (progress may be null). Stops when progress asks to,
// and with stopAtFailure at the first file that does not load.
ImportTrial TestLoadSources(const QStringList& files, ImportClock& clock, TaskProgress* progress,
                            const ImportAccepted& accepted = {}, bool stopAtFailure = false);

// The words for an engine result of a failed Load.
QString DescribeEngineLoadResult(int result);

}  // namespace frameloom
