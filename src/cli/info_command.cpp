/*
 * Reports what a panel file contains without writing a file. RunInfoCommand reads the file whole,
 * then Text and Json describe the same contents in two forms, and PrintResult decides which of
 * them is shown. The two are built side by side from the same fields, so a fact added to one
 * usually belongs in the other as well.
 */
#include "cli/info_command.h"

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "cli/command_arguments.h"
#include "panelfile/panel_file_reader.h"

#include <QJsonArray>

#include <array>

namespace frameloom {

namespace {

// Counts the different pixel values across the whole run, not per picture: pictures holding {5, 5}
// and {5, 7} give 2. The pictures must have one byte per pixel, with values below
// kDevicePaletteSize, because the value indexes the array directly.
int DistinctIndices(const PanelRun& run)
{
    std::array<bool, kDevicePaletteSize> used{};
    for (const QImage& picture : run.pictures) {
        for (int y = 0; y < picture.height(); ++y) {
            // Fetched anew for each y because QImage may pad its rows: a picture 5 pixels wide
            // normally takes 8 bytes a row, so running on from one row into the next would count
            // padding as pixels.
            const uchar* row = picture.constScanLine(y);
            for (int x = 0; x < picture.width(); ++x)
                used[row[x]] = true;
        }
    }
    int count = 0;
    for (bool u : used)
        count += u ? 1 : 0;
    return count;
}

QString RecordName(const PanelRun& run)
{
    return run.record == PictureRecordKind::Raw ? QStringLiteral("raw") : QStringLiteral("compressed");
}

QString Text(const QString& file, const PanelFileContents& contents)
{
    const PanelFileKindInfo& info = KindInfo(contents.kind);
    QStringList lines;
    lines << QStringLiteral("file: %1 (%2 bytes)").arg(Named(file)).arg(contents.fileBytes);
    lines << QStringLiteral("kind: %1 (%2)").arg(QLatin1String(info.code), QLatin1String(info.description));
    lines << QStringLiteral("count: %1").arg(contents.countField);
    int number = 0;
    for (const PanelRun& run : contents.runs) {
        lines << QStringLiteral("run %1: %2 pictures (%3 records), %4 of %5 read, %6 palette indices used")
                     .arg(++number)
                     .arg(run.large ? QStringLiteral("large") : QStringLiteral("small"), RecordName(run))
                     .arg(run.pictures.size())
                     .arg(run.expected)
                     .arg(DistinctIndices(run));
        // recordBytes runs parallel to pictures, so it needs an entry for each picture that was
        // read.
        for (std::size_t i = 0; i < run.pictures.size(); ++i)
            lines << QStringLiteral("  picture %1: %2 x %3, record %4 bytes")
                         .arg(i + 1)
                         .arg(run.pictures[i].width())
                         .arg(run.pictures[i].height())
                         .arg(run.recordBytes[i]);
        // The line follows the pictures that could be read, so a run that broke off after 2 of 5
        // lists those two and then the reason.
        if (!run.complete)
            lines << QStringLiteral("  stopped early: %1").arg(run.error);
    }
    // No newline at the end, since PrintLine adds it.
    return lines.join(u'\n');
}

QJsonObject Json(const QString& file, const PanelFileContents& contents)
{
    const PanelFileKindInfo& info = KindInfo(contents.kind);
    QJsonArray runs;
    for (const PanelRun& run : contents.runs) {
        QJsonArray pictures;
        // The casts to qint64 here and below are needed: QJsonValue has several numeric
        // constructors, and an unsigned size type would match none of them exactly and be
        // ambiguous.
        for (std::size_t i = 0; i < run.pictures.size(); ++i)
            pictures.append(QJsonObject{{"width", run.pictures[i].width()},
                                        {"height", run.pictures[i].height()},
                                        {"record_bytes", qint64(run.recordBytes[i])}});
        QJsonObject entry{{"size", run.large ? "large" : "small"},
                          {"records", RecordName(run)},
                          {"pictures_expected", run.expected},
                          {"pictures_read", qint64(run.pictures.size())},
                          {"complete", run.complete},
                          {"palette_indices_used", DistinctIndices(run)},
                          {"pictures", pictures}};
        // The key is present just for incomplete runs, so a reader of the JSON should test
        // "complete" and not expect "error" to exist.
        if (!run.complete)
            entry.insert("error", run.error);
        runs.append(entry);
    }
    // GivenName leaves the name unquoted, as JSON does its own escaping; Text uses Named, which
    // adds shell quoting where needed.
    return QJsonObject{{"file", GivenName(file)},
                       {"bytes", qint64(contents.fileBytes)},
                       {"kind", QLatin1String(info.code)},
                       {"kind_description", QLatin1String(info.description)},
                       {"count", qint64(contents.countField)},
                       {"runs", runs}};
}

}  // namespace

const char kInfoSynopsis[] = "FILE";
const char kInfoSummary[] = "show a panel file's kind, count, runs and pictures";

int RunInfoCommand(const QStringList& arguments)
{
    CommandArguments line("info", kInfoSynopsis, kInfoSummary);
    if (const std::optional<int> done = line.Parse(arguments, 1, 1))
        return *done;
    const QString& file = line.Positionals()[0];
    const std::optional<PanelFileContents> contents = ReadNamedPanelFile(file);
    if (!contents)
        return kCliUnreadable;
    // Both forms are built before PrintResult chooses, so the pixels are scanned twice, even with
    // --quiet. A run that stopped early is part of the result and does not change the exit status.
    PrintResult(Text(file, *contents), Json(file, *contents));
    return kCliOk;
}

}  // namespace frameloom
