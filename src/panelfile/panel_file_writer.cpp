#include "panelfile/panel_file_writer.h"

#include "panelfile/engine_pictures.h"
#include "panelfile/palette_unify.h"
#include "panelfile/picture_run.h"

#include "fileio/file_replacement.h"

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

// Checks the pictures of one run and gives them their common palette.
bool PrepareRun(const std::vector<QImage>& pictures, int width, int height, ImagingEngine& work,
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
    work = MakeWorkList(pictures);
    // A failed unification is not fatal: EncodeRun maps every picture onto
    // the first one's palette instead.
    UnifyPalette(work);
    return true;
}

// Efforts tried in turn while a file with compressed records is over its
// limit: the file is refused only when even the strongest does not fit.
constexpr DeflateEffort kEffortsToTry[] = {DeflateEffort::Default, DeflateEffort::Maximum,
                                           DeflateEffort::Zopfli};

}  // namespace

int WritePanelStream(QByteArray& output, const ImagingEngine& largeList,
                     const ImagingEngine& smallList, PanelFileKind kind,
                     SizeLimitReporter* reporter, QString* reason)
{
    const PanelFileKindInfo& info = KindInfo(kind);
    std::vector<QImage> large;
    std::vector<QImage> small;
    if (info.hasLarge) {
        large = PicturesToWrite(largeList, info);
        if (large.empty()) {
            SetReason(reason, QStringLiteral("a %1 needs a large picture, there is none")
                                  .arg(QLatin1String(info.description)));
            return kPanelWriteFailed;
        }
    }
    if (info.hasSmall) {
        small = PicturesToWrite(smallList, info);
        if (small.empty()) {
            SetReason(reason, QStringLiteral("a %1 needs a small picture, there is none")
                                  .arg(QLatin1String(info.description)));
            return kPanelWriteFailed;
        }
    }
    const std::size_t count = large.size() + small.size();
    if (count > std::numeric_limits<std::uint16_t>::max()) {
        SetReason(reason, QStringLiteral("%1 pictures do not fit the count field").arg(count));
        return kPanelWriteFailed;
    }

    ImagingEngine largeWork;
    ImagingEngine smallWork;
    if (info.hasLarge
        && !PrepareRun(large, kLargeFrameWidth, kLargeFrameHeight, largeWork, reason))
        return kPanelWriteFailed;
    if (info.hasSmall
        && !PrepareRun(small, kSmallFrameWidth, kSmallFrameHeight, smallWork, reason))
        return kPanelWriteFailed;
    const bool compressed = (info.hasLarge && info.largeRecord == PictureRecordKind::Chunk)
        || (info.hasSmall && info.smallRecord == PictureRecordKind::Chunk);

    QByteArray file;
    for (DeflateEffort effort : kEffortsToTry) {
        file.clear();
        file.append(info.code, 2);
        file.append(char(count >> 8));
        file.append(char(count & 0xFF));
        if (info.hasLarge
            && !EncodeRun(largeWork, file, info.largeRecord, kLargeFrameWidth, kLargeFrameHeight,
                          reason, effort))
            return kPanelWriteFailed;
        if (info.hasSmall
            && !EncodeRun(smallWork, file, info.smallRecord, kSmallFrameWidth, kSmallFrameHeight,
                          reason, effort))
            return kPanelWriteFailed;
        // Raw records do not shrink; a file within its limit is done.
        if (!compressed || info.sizeLimit == kNoSizeLimit || file.size() <= info.sizeLimit)
            break;
    }

    if (info.sizeLimit != kNoSizeLimit && file.size() > info.sizeLimit) {
        if (reporter != nullptr)
            reporter->ReportSizeLimit(kind, file.size(), info.sizeLimit);
        SetReason(reason, QStringLiteral("the %1 would be %2 bytes, over its limit of %3 bytes")
                              .arg(QLatin1String(info.description))
                              .arg(file.size())
                              .arg(info.sizeLimit));
        return kPanelWriteFailed;
    }
    output.append(file);
    return kPanelFileOk;
}

int WritePanelFile(const QString& fileName, const ImagingEngine& largeList,
                   const ImagingEngine& smallList, SizeLimitReporter* reporter, QString* reason,
                   const FileWriteSystem* system)
{
    const std::optional<PanelFileKind> kind = PanelFileKindFromFileName(fileName);
    if (!kind) {
        SetReason(reason, QStringLiteral("%1: not a panel file extension (.qpa .qpb .qpl .qpm .qpw)")
                              .arg(fileName));
        return kPanelWriteFailed;
    }
    QByteArray bytes;
    QString why;
    if (WritePanelStream(bytes, largeList, smallList, *kind, reporter, &why) != kPanelFileOk) {
        SetReason(reason, QStringLiteral("%1: %2").arg(fileName, why));
        return kPanelWriteFailed;
    }

    // Written beside the target and renamed over it only when every byte is
    // on the disk, so an existing file survives any failure.
    const FileResult written = ReplaceFile(fileName, bytes, system);
    if (!written) {
        SetReason(reason, QStringLiteral("%1: cannot write: %2").arg(fileName, written.reason));
        return kPanelWriteFailed;
    }
    return kPanelFileOk;
}

}  // namespace frameloom
