#include "panelfile/panel_file_reader.h"

#include "panelfile/picture_run.h"

#include "fileio/regular_file.h"

#include <QFile>

#include <algorithm>
#include <functional>

namespace frameloom {

namespace {

PanelFileContents Failed(PanelFileContents contents, const QString& fileName, const QString& why)
{
    contents.result = PanelFileStatus::ReadFailed;
    contents.error = QStringLiteral("%1: %2").arg(fileName, why);
    return contents;
}

QString PrintableCode(const QByteArray& code)
{
    QString text;
    for (char c : code) {
        const auto byte = static_cast<unsigned char>(c);
        text +=
            (byte >= 0x20 && byte < 0x7F) ? QString(QChar(byte)) : QStringLiteral("\\x%1").arg(byte, 2, 16, QChar('0'));
    }
    return text;
}

// Reads the runs of pictures after the header into contents.runs; a run
// cut off by the kind's size limit says so.
struct RunReader {
    ByteReader& input;
    PanelFileContents& contents;
    PanelFileKind kind;
    qint64 limit;
    bool overLimit;
    bool firstPictureOnly;
    std::function<bool()> beforePicture;  // asked before each picture; may be empty

    // True when the run was read whole.
    bool Read(bool large, int pictures, PictureRecordKind record)
    {
        if (firstPictureOnly)
            pictures = std::min(pictures, 1);
        PanelRun run;
        run.large = large;
        if (!DecodeRun(input, run, large ? kLargeFrameWidth : kSmallFrameWidth,
                       large ? kLargeFrameHeight : kSmallFrameHeight, pictures, record, beforePicture)
            && overLimit && run.endOfInput) {
            run.error = QStringLiteral("picture %1 and after lie beyond the %2 bytes a %3 may have "
                                       "(the file has %4); not read")
                            .arg(run.pictures.size() + 1)
                            .arg(limit)
                            .arg(QLatin1String(KindInfo(kind).description))
                            .arg(contents.fileBytes);
        }
        contents.runs.push_back(std::move(run));
        return contents.runs.back().complete;
    }
};

PanelFileContents ReadContents(const QString& fileName, TaskProgress* progress, bool firstPictureOnly)
{
    PanelFileContents contents;
    QFile file(fileName);
    const FileResult opened = OpenRegularFile(file);
    if (!opened)
        return Failed(std::move(contents), fileName, QStringLiteral("cannot open: %1").arg(opened.reason));
    contents.fileBytes = file.size();

    // No file within its kind's limit holds more: what lies beyond is never
    // read, so a small file of many tiny records cannot cost gigabytes.
    ByteReader header(file);
    QByteArray code;
    std::uint16_t count = 0;
    if (!header.Read(2, code) || !header.ReadU16(count)) {
        // The text first: the size is read before contents is handed on.
        const QString why = QStringLiteral("too short for a panel file (%1 bytes)").arg(contents.fileBytes);
        return Failed(std::move(contents), fileName, why);
    }
    contents.countField = count;

    // Codes compare exactly: "PA" is not a panel file even though ".QPA" names one.
    const std::optional<PanelFileKind> kind = PanelFileKindFromCode(code);
    if (!kind)
        return Failed(std::move(contents), fileName,
                      QStringLiteral("unknown kind code \"%1\"").arg(PrintableCode(code)));
    contents.kind = *kind;
    const qint64 limit = KindInfo(*kind).sizeLimit;
    const bool overLimit = limit != kNoSizeLimit && contents.fileBytes > limit;
    ByteReader input(file, overLimit ? limit : -1);

    const std::int64_t pictureTotal = *kind == PanelFileKind::Pair ? 2 : count;
    std::int64_t picturesDone = 0;
    RunReader runs{input, contents, *kind, limit, overLimit, firstPictureOnly, {}};
    if (progress) {
        runs.beforePicture = [&] {
            if (!progress->Continue(picturesDone, std::max(pictureTotal, picturesDone + 1))) {
                contents.cancelled = true;
                return false;
            }
            ++picturesDone;
            return true;
        };
    }

    switch (*kind) {
    case PanelFileKind::LargeAnimation:
    case PanelFileKind::LargeStill:
        // A run that stops early keeps its pictures and still counts as read.
        runs.Read(true, count, PictureRecordKind::Chunk);
        break;
    case PanelFileKind::SmallAnimation:
    case PanelFileKind::SmallStill:
        runs.Read(false, count, PictureRecordKind::Raw);
        break;
    case PanelFileKind::Pair:
        // The count field is not used: a pair always holds one of each.
        // The reason is built before contents is moved: argument order is
        // unspecified, and a moved-from contents has no runs.
        if (!runs.Read(true, 1, PictureRecordKind::Chunk)) {
            const QString why = QStringLiteral("large picture: %1").arg(contents.runs.back().error);
            return Failed(std::move(contents), fileName, why);
        }
        if (!runs.Read(false, 1, PictureRecordKind::Chunk)) {
            const QString why = QStringLiteral("small picture: %1").arg(contents.runs.back().error);
            return Failed(std::move(contents), fileName, why);
        }
        break;
    }
    if (contents.cancelled)
        return Failed(std::move(contents), fileName, QStringLiteral("reading was cancelled"));
    contents.result = PanelFileStatus::Ok;
    return contents;
}

}  // namespace

PanelFileContents ReadPanelContents(const QString& fileName, TaskProgress* progress)
{
    return ReadContents(fileName, progress, false);
}

PanelFileContents ReadFirstPanelPicture(const QString& fileName)
{
    return ReadContents(fileName, nullptr, true);
}

PanelFileStatus ReadPanelFile(const QString& fileName, ImagingEngine& largeList, ImagingEngine& smallList,
                              QString* reason)
{
    const PanelFileContents contents = ReadPanelContents(fileName);
    for (const PanelRun& run : contents.runs) {
        ImagingEngine& list = run.large ? largeList : smallList;
        for (const QImage& picture : run.pictures)
            list.InsertBitmapListItem(-1, picture.convertToFormat(QImage::Format_RGB888));
    }
    if (contents.result != PanelFileStatus::Ok && reason != nullptr)
        *reason = contents.error;
    return contents.result;
}

// The kind code is skipped without being examined, and 0 stands both for a stored zero and for a
// file that could not be read.
int ReadPictureCount(const QString& fileName)
{
    QFile file(fileName);
    if (!OpenRegularFile(file) || !file.seek(2))
        return 0;
    ByteReader input(file);
    std::uint16_t count = 0;
    if (!input.ReadU16(count))
        return 0;
    return count;
}

}  // namespace frameloom
