/*
 * Decides whether the files chosen for an import may go ahead, puts them in order and tries out
 * whether each one loads. TestLoadSources sends them one by one through TestLoadSource, which
 * tries LoadPicture, then a decoder chosen by content, and last the engine's own Load, whose
 * completion WaitForLoader polls. Limits and order are separate steps that the test load does not
 * apply itself, so a caller has to run them too.
 */
#include "source/import_rules.h"

#include "source/file_extension.h"
#include "source/movie_frames.h"
#include "source/picture_loader.h"

#include <QCollator>
#include <QDateTime>
#include <QThread>

#include <algorithm>
#include <exception>

namespace frameloom {
namespace {

class SystemClock final : public ImportClock {
public:
    qint64 NowSeconds() override { return QDateTime::currentSecsSinceEpoch(); }
    void Pause() override { QThread::msleep(10); }
};

}  // namespace

ImportLimit CheckImportLimits(const QStringList& names, const std::function<qint64(const QString&)>& sizeOf)
{
    // The limit itself is already too many: 99 names pass, 100 do not. An empty list passes both
    // checks.
    if (names.size() >= kMaxImportFiles)
        return ImportLimit::TooManyFiles;
    qint64 total = 0;
    for (const QString& name : names) {
        total += sizeOf ? sizeOf(name) : FileSize(name);
        // Checked after each file, so measuring stops at the first one that reaches the limit. Two
        // files of 512 MiB add up to exactly 1 << 30 and are refused.
        if (total >= kMaxImportBytes)
            return ImportLimit::TooLarge;
    }
    return ImportLimit::Ok;
}

QStringList ImportSequence(QStringList names, bool before)
{
    for (QString& name : names)
        name = name.trimmed();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    // Inserting each file in front of the last one turns the order round again: c, b, a ends up as
    // a, b, c in the list.
    if (before)
        std::reverse(names.begin(), names.end());
    return names;
}

ImportClock& SystemImportClock()
{
    static SystemClock clock;
    return clock;
}

int WaitForLoader(const int& progress, ImportClock& clock, qint64 deadline)
{
    while (progress != 100) {
        // Progress is looked at before the clock, so a finished load succeeds even past the
        // deadline. With a deadline of 102 the wait goes on while the clock reads 102 and ends at
        // 103.
        if (clock.NowSeconds() > deadline)
            return kImportUnreadable;
        clock.Pause();
    }
    return kImportOk;
}

QString DescribeEngineLoadResult(int result)
{
    switch (result) {
    case kEngineFileNotFound:
        return QStringLiteral("no such file");
    case kEngineBadFormat:
        return QStringLiteral("not a picture format the program reads, or damaged");
    case kEngineTooLarge:
        return QStringLiteral("beyond the %1 pixels a side and %2 Mi pixels a picture may have")
            .arg(kMaxPictureSide)
            .arg(kMaxPicturePixels >> 20);
    case kEngineOutOfMemory:
        return QStringLiteral("out of memory");
    case kImportFailed:
        return QStringLiteral("the loader failed");
    case kImportUnreadable:
        return QStringLiteral("the picture did not finish loading");
    default:
        return QStringLiteral("the loader gave result %1").arg(result);
    }
}

int TestLoadSource(ImagingEngine& work, const QString& fileName, ImportClock& clock, QString* reason, QSize resampledTo)
{
    LoadProblem problem;
    // LoadPicture's result is nonzero on success, the reverse of the codes returned here.
    if (LoadPicture(work, fileName, 0, 1, &problem, resampledTo) != 0)
        return kImportOk;
    const auto refuse = [&](int code, const QString& why) {
        if (reason != nullptr)
            *reason = why;
        return code;
    };
    const bool clip = IsMovieExtension(FileExtension(fileName));
    // A still under a name that is not its format's (a JPEG named ".png", a
    // ".jpeg"): the decoder its bytes call for has the last word.
    if (problem.status == DecodeStatus::NotThisFormat || problem.status == DecodeStatus::Unsupported) {
        LoadProblem byContent;
        if (LoadStillByContent(work, fileName, &byContent, resampledTo) == 1)
            return kImportOk;
        // When the content fits no decoder either, the first problem stays, as its words suit the
        // file's name better. Otherwise the finding of the matching decoder decides below:
        // Damaged, for example, ends in a refusal.
        if (byContent.status != DecodeStatus::NotThisFormat)
            problem = byContent;
    }
    switch (problem.status) {
    case DecodeStatus::TooLarge:
        return refuse(kImportTooLarge, problem.reason);
    case DecodeStatus::Unreadable:
    case DecodeStatus::Damaged:
        // The right decoder read it and found it missing, unreadable, cut
        // short or corrupt; another loader would only fill the gaps.
        return refuse(kImportUnreadable, problem.reason);
    default:
        break;
    }
    int progress = 0;
    work.SetProgressHandler([&progress](int percent) { progress = percent; });
    const qint64 deadline = clock.NowSeconds() + kLoaderWaitSeconds;
    int err = kImportOk;
    try {
        err = work.Load(fileName, 24, 1, 1);
    } catch (const std::exception&) {
        err = kImportFailed;
    }
    if (err == kImportOk)
        err = WaitForLoader(progress, clock, deadline);
    // The handler refers to the local progress, while work belongs to the caller and outlives this
    // call. It must be removed on failure too, which is why the steps above set err instead of
    // returning.
    work.SetProgressHandler({});
    if (err == kImportOk && !work.HasBitmap())
        err = kImportUnreadable;
    // A clip's own reason (no video stream, not a clip) comes first.
    if (err != kImportOk && reason != nullptr)
        *reason =
            problem.status == DecodeStatus::NotThisFormat || (clip && !problem.reason.isEmpty())
                ? QStringLiteral("%1; read as another format: %2").arg(problem.reason, DescribeEngineLoadResult(err))
                : DescribeEngineLoadResult(err);
    // Translated only after the reason is worded, because DescribeEngineLoadResult has a case for
    // kEngineTooLarge but none for kImportTooLarge.
    if (err == kEngineTooLarge)
        err = kImportTooLarge;
    return err;
}

ImportTrial TestLoadSources(const QStringList& files, ImportClock& clock, TaskProgress* progress,
                            const ImportAccepted& accepted, bool stopAtFailure)
{
    ImportTrial trial;
    const qint64 total = files.size();
    for (qint64 i = 0; i < total; ++i) {
        if (progress && !progress->Continue(i, total)) {
            trial.cancelled = true;
            return trial;
        }
        const QString& name = files[i];
        ImagingEngine work;
        QString reason;
        // The picture is dropped once it has loaded: a JPEG decodes at its
        // smallest scale, which reads and checks every byte all the same.
        const int result = TestLoadSource(work, name, clock, &reason, QSize(1, 1));
        if (result != kImportOk) {
            trial.failures.push_back({name, result, reason});
            if (stopAtFailure)
                return trial;
            continue;
        }
        trial.accepted << name;
        if (accepted) {
            // The picture goes before the list decodes its own copy: a large
            // still is held once.
            work = ImagingEngine();
            // Runs before the next file is tested, so files already handed over stay so when a
            // later one fails or the import is cancelled.
            accepted(name);
        }
    }
    // A stop requested at this last step still counts as cancelled, although every file has been
    // tested. For an empty list this is the sole progress call.
    if (progress && !progress->Continue(total, total))
        trial.cancelled = true;
    return trial;
}

}  // namespace frameloom
