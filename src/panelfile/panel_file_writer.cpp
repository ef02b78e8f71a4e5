#include "panelfile/panel_file_writer.h"

#include "fileio/file_replacement.h"
#include "panelfile/engine_pictures.h"
#include "panelfile/palette_unify.h"
#include "panelfile/picture_run.h"

#include <algorithm>
#include <limits>

namespace frameloom {

namespace {

void SetReason(QString* reason, const QString& text)
{
    if (reason != nullptr)
        *reason = text;
}

// The pictures the kind writes from one list: all of them for an animation,
// the first one otherwise, so that the count field always equals the number
// of records that follow it.
std::vector<QImage> PicturesToWrite(const ImagingEngine& list, const PanelFileKindInfo& info)
{
    std::vector<QImage> pictures = PicturesOf(list);
    if (!info.animation && pictures.size() > 1)
        pictures.resize(1);
    return pictures;
}

// Checks the pictures of one run, gives them their common palette and
// takes each one's indices on it.
bool UnifyRun(const std::vector<QImage>& pictures, int width, int height, bool stableFrames, RunIndices& run,
              QString* reason)
{
    // Checked before unification, which would stretch every picture to the
    // first one's size; the file stores no sizes, so others could not be read.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i].width() != width || pictures[i].height() != height) {
            SetReason(reason, QStringLiteral("picture %1 is %2 x %3, this kind needs %4 x %5")
                                  .arg(i + 1)
                                  .arg(pictures[i].width())
                                  .arg(pictures[i].height())
                                  .arg(width)
                                  .arg(height));
            return false;
        }
    }
    ImagingEngine work = MakeWorkList(pictures);
    // A failed unification is not fatal: PrepareRun maps every picture onto
    // the first one's palette instead.
    UnifyPalette(work, stableFrames);
    return PrepareRun(work, width, height, run, reason);
}

// Zopfli's gain over zlib's level 9 on these pictures stays below this share
// of the data (measured on 256 x 64 pictures of noise, dithered gradients and
// patterns: about 4 % is usual, 8.7 % the most, on bands with little noise).
// A file whose records would need more is refused without trying; once
// Zopfli has had a record, what it gained there bounds the rest.
constexpr double kMaxZopfliGain = 0.15;
// Filtered rows Zopfli may work through in one save: 32 large pictures, a
// second and a half at most; the other records keep their level-9 form.
constexpr qint64 kZopfliBudgetBytes = 32 * qint64(kLargeFrameHeight) * (kLargeFrameWidth + 1);

// The records of one run as they stand after the efforts so far.
struct RunRecords {
    const RunIndices* indices = nullptr;
    PictureRecordKind kind = PictureRecordKind::Raw;
    std::vector<QByteArray> records;
};

// The file's records, deflated harder effort by effort while the file is
// over its limit, with the progress counted in records encoded.
class FileFitting {
public:
    enum class Step { Done, Failed, Cancelled };

    FileFitting(const PanelFileKindInfo& info, std::uint16_t count, TaskProgress* progress)
        : info_(info), count_(count), progress_(progress)
    {}

    void AddRun(const RunIndices& indices, PictureRecordKind kind)
    {
        runs_.push_back(RunRecords{&indices, kind, {}});
        pictures_ += std::int64_t(indices.pictures.size());
    }

    // The progress's total: every record once; then, for each harder
    // effort, the compressed ones again.
    void Start() { total_ = pictures_; }
    void PlanEffort() { total_ += CompressedPictures(); }

    // The records at effort: all of them for the first effort, after that
    // only the compressed ones, each kept when smaller than before.
    Step Encode(DeflateEffort effort)
    {
        for (RunRecords& run : runs_) {
            if (!run.records.empty() && run.kind == PictureRecordKind::Raw)
                continue;
            run.records.resize(run.indices->pictures.size());
            for (std::size_t i = 0; i < run.records.size(); ++i) {
                QByteArray record;
                if (!EncodeRecord(run.indices->Rows(i), run.kind, effort, record))
                    return Step::Failed;
                if (run.records[i].isEmpty() || record.size() < run.records[i].size())
                    run.records[i] = std::move(record);
                if (!Advance())
                    return Step::Cancelled;
            }
        }
        return Step::Done;
    }

    // Zopfli on the largest compressed records, as the budget allows, until
    // the file fits or can no longer be made to.
    Step SqueezeUnder(qint64 limit)
    {
        struct Candidate {
            RunRecords* run;
            std::size_t index;
            qint64 rowBytes;
        };
        std::vector<Candidate> candidates;
        for (RunRecords& run : runs_) {
            if (run.kind != PictureRecordKind::Chunk)
                continue;
            const qint64 rowBytes = qint64(run.indices->height) * (run.indices->width + 1);
            for (std::size_t i = 0; i < run.records.size(); ++i)
                candidates.push_back({&run, i, rowBytes});
        }
        std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.run->records[a.index].size() > b.run->records[b.index].size();
        });
        qint64 budget = kZopfliBudgetBytes;
        std::size_t affordable = 0;
        qint64 potentialData = 0;
        for (const Candidate& c : candidates) {
            // The first record is always affordable: a still has one.
            if (affordable > 0 && c.rowBytes > budget)
                break;
            budget -= c.rowBytes;
            potentialData += c.run->records[c.index].size() - kChunkRecordOverhead;
            ++affordable;
        }
        qint64 needed = Size() - limit;
        if (needed <= 0 || double(potentialData) * kMaxZopfliGain < double(needed))
            return Step::Done;
        total_ += std::int64_t(affordable);
        qint64 gained = 0;
        qint64 squeezed = 0;  // data bytes of the records Zopfli has had
        for (std::size_t k = 0; k < affordable; ++k) {
            QByteArray& current = candidates[k].run->records[candidates[k].index];
            const qint64 before = current.size();
            QByteArray record;
            if (!EncodeRecord(candidates[k].run->indices->Rows(candidates[k].index), PictureRecordKind::Chunk,
                              DeflateEffort::Zopfli, record))
                return Step::Failed;
            if (record.size() < before) {
                gained += before - record.size();
                current = std::move(record);
            }
            squeezed += before - kChunkRecordOverhead;
            potentialData -= before - kChunkRecordOverhead;
            if (!Advance())
                return Step::Cancelled;
            if (gained >= needed)
                return Step::Done;
            // What the rest may still give: at the rate seen so far, with
            // room for pictures that compress better, never above the bound.
            const double rate = std::min(kMaxZopfliGain, 2.0 * double(gained) / double(squeezed) + 0.01);
            if (double(gained) + double(potentialData) * rate < double(needed))
                return Step::Done;
        }
        return Step::Done;
    }

    [[nodiscard]] qint64 Size() const
    {
        qint64 size = kPanelHeaderBytes;
        for (const RunRecords& run : runs_) {
            if (run.indices->pictures.empty())
                continue;
            size += kPaletteBlockBytes;
            for (const QByteArray& record : run.records)
                size += record.size();
        }
        return size;
    }

    [[nodiscard]] QByteArray Assemble() const
    {
        QByteArray file;
        file.reserve(Size());
        file.append(info_.code, 2);
        file.append(char(count_ >> 8));
        file.append(char(count_ & 0xFF));
        for (const RunRecords& run : runs_) {
            if (run.indices->pictures.empty())
                continue;
            file.append(reinterpret_cast<const char*>(run.indices->palette.data()), kPaletteBlockBytes);
            for (const QByteArray& record : run.records)
                file.append(record);
        }
        return file;
    }

private:
    [[nodiscard]] std::int64_t CompressedPictures() const
    {
        std::int64_t n = 0;
        for (const RunRecords& run : runs_)
            if (run.kind == PictureRecordKind::Chunk)
                n += std::int64_t(run.records.size());
        return n;
    }
    bool Advance()
    {
        ++done_;
        return progress_ == nullptr || progress_->Continue(done_, std::max(total_, done_));
    }

    const PanelFileKindInfo& info_;
    std::uint16_t count_;
    TaskProgress* progress_;
    std::vector<RunRecords> runs_;
    std::int64_t pictures_ = 0;
    std::int64_t done_ = 0;
    std::int64_t total_ = 0;
};

}  // namespace

PanelFileStatus WritePanelStream(QByteArray& output, const ImagingEngine& largeList, const ImagingEngine& smallList,
                                 PanelFileKind kind, SizeLimitReporter* reporter, QString* reason,
                                 TaskProgress* progress, bool stableFrames)
{
    const PanelFileKindInfo& info = KindInfo(kind);
    std::vector<QImage> large;
    std::vector<QImage> small;
    if (info.hasLarge) {
        large = PicturesToWrite(largeList, info);
        if (large.empty()) {
            SetReason(reason,
                      QStringLiteral("a %1 needs a large picture, there is none").arg(QLatin1String(info.description)));
            return PanelFileStatus::WriteFailed;
        }
    }
    if (info.hasSmall) {
        small = PicturesToWrite(smallList, info);
        if (small.empty()) {
            SetReason(reason,
                      QStringLiteral("a %1 needs a small picture, there is none").arg(QLatin1String(info.description)));
            return PanelFileStatus::WriteFailed;
        }
    }
    const std::size_t count = large.size() + small.size();
    if (count > std::numeric_limits<std::uint16_t>::max()) {
        SetReason(reason, QStringLiteral("%1 pictures do not fit the count field").arg(count));
        return PanelFileStatus::WriteFailed;
    }

    RunIndices largeRun;
    RunIndices smallRun;
    if (info.hasLarge && !UnifyRun(large, kLargeFrameWidth, kLargeFrameHeight, stableFrames, largeRun, reason))
        return PanelFileStatus::WriteFailed;
    if (info.hasSmall && !UnifyRun(small, kSmallFrameWidth, kSmallFrameHeight, stableFrames, smallRun, reason))
        return PanelFileStatus::WriteFailed;

    FileFitting fitting(info, std::uint16_t(count), progress);
    if (info.hasLarge)
        fitting.AddRun(largeRun, info.largeRecord);
    if (info.hasSmall)
        fitting.AddRun(smallRun, info.smallRecord);
    const bool limited = info.sizeLimit != kNoSizeLimit;
    const auto cancelled = [&] {
        SetReason(reason, QStringLiteral("cancelled"));
        return PanelFileStatus::WriteCancelled;
    };
    const auto failed = [&] {
        SetReason(reason, QStringLiteral("a picture cannot be compressed"));
        return PanelFileStatus::WriteFailed;
    };

    // Each effort only when the one before left the file over its limit;
    // raw records do not shrink, so only compressed ones are tried again.
    fitting.Start();
    FileFitting::Step step = fitting.Encode(DeflateEffort::Default);
    if (step == FileFitting::Step::Done && limited && fitting.Size() > info.sizeLimit) {
        fitting.PlanEffort();
        step = fitting.Encode(DeflateEffort::Maximum);
    }
    if (step == FileFitting::Step::Done && limited && fitting.Size() > info.sizeLimit)
        step = fitting.SqueezeUnder(info.sizeLimit);
    if (step == FileFitting::Step::Cancelled)
        return cancelled();
    if (step == FileFitting::Step::Failed)
        return failed();

    const qint64 size = fitting.Size();
    if (limited && size > info.sizeLimit) {
        if (reporter != nullptr)
            reporter->ReportSizeLimit(kind, size, info.sizeLimit);
        SetReason(reason, QStringLiteral("the %1 would be %2 bytes, over its limit of %3 bytes")
                              .arg(QLatin1String(info.description))
                              .arg(size)
                              .arg(info.sizeLimit));
        return PanelFileStatus::WriteFailed;
    }
    output.append(fitting.Assemble());
    return PanelFileStatus::Ok;
}

PanelFileStatus WritePanelFile(const QString& fileName, const ImagingEngine& largeList, const ImagingEngine& smallList,
                               SizeLimitReporter* reporter, QString* reason, const FileWriteSystem* system,
                               TaskProgress* progress, bool stableFrames)
{
    const std::optional<PanelFileKind> kind = PanelFileKindFromFileName(fileName);
    if (!kind) {
        SetReason(reason, QStringLiteral("%1: not a panel file extension (.qpa .qpb .qpl .qpm .qpw)").arg(fileName));
        return PanelFileStatus::WriteFailed;
    }
    QByteArray bytes;
    QString why;
    const PanelFileStatus encoded =
        WritePanelStream(bytes, largeList, smallList, *kind, reporter, &why, progress, stableFrames);
    if (encoded != PanelFileStatus::Ok) {
        SetReason(reason, QStringLiteral("%1: %2").arg(fileName, why));
        return encoded;
    }

    // Written beside the target and renamed over it only when every byte is
    // on the disk, so an existing file survives any failure.
    const FileResult written = ReplaceFile(fileName, bytes, system);
    if (!written) {
        SetReason(reason, QStringLiteral("%1: cannot write: %2").arg(fileName, written.reason));
        return PanelFileStatus::WriteFailed;
    }
    return PanelFileStatus::Ok;
}

}  // namespace frameloom
