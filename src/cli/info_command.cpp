/*
 * Reads a panel file and prints its kind, count field and runs as plain lines on stdout.
 * RunInfoCommand returns the reader's own result when reading fails; otherwise it walks the runs
 * and asks DistinctIndices how many palette entries each one uses.
 */
#include "cli/info_command.h"

#include "cli/cli_command.h"
#include "cli/cli_output.h"
#include "panelfile/panel_file_reader.h"

#include <array>

namespace frameloom {

namespace {

// Counts over the whole run, not per picture: pictures using indices {0, 1} and {1, 2} give 3. The
// pictures must hold one byte a pixel, with values below kDevicePaletteSize, because each byte
// indexes the table directly.
int DistinctIndices(const PanelRun& run)
{
    std::array<bool, kDevicePaletteSize> used{};
    for (const QImage& picture : run.pictures) {
        for (int y = 0; y < picture.height(); ++y) {
            // Rows are fetched one by one because QImage pads them to a multiple of four bytes: a
            // row of 62 pixels takes 64. constScanLine also avoids detaching shared pixel data.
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

}  // namespace

int RunInfoCommand(const QStringList& arguments)
{
    if (arguments.size() != 1) {
        PrintLine(stderr, QStringLiteral("usage: frameloom-cli info FILE"));
        return kCliUsageError;
    }
    const PanelFileContents contents = ReadPanelContents(arguments[0]);
    if (contents.result != kPanelFileOk) {
        PrintLine(stderr, contents.error);
        return contents.result;
    }
    const PanelFileKindInfo& info = KindInfo(contents.kind);
    PrintLine(stdout, QStringLiteral("file: %1 (%2 bytes)").arg(arguments[0]).arg(contents.fileBytes));
    PrintLine(stdout, QStringLiteral("kind: %1 (%2)")
                          .arg(QLatin1String(info.code), QLatin1String(info.description)));
    PrintLine(stdout, QStringLiteral("count: %1").arg(contents.countField));
    int number = 0;
    for (const PanelRun& run : contents.runs) {
        ++number;
        const QString record =
            run.record == PictureRecordKind::Raw ? QStringLiteral("raw") : QStringLiteral("compressed");
        PrintLine(stdout, QStringLiteral("run %1: %2 pictures (%3 records), %4 of %5 read, %6 palette indices used")
                              .arg(number)
                              .arg(run.large ? QStringLiteral("large") : QStringLiteral("small"), record)
                              .arg(run.pictures.size())
                              .arg(run.expected)
                              .arg(DistinctIndices(run)));
        // recordBytes runs parallel to pictures, so it must have an entry for each picture listed.
        for (std::size_t i = 0; i < run.pictures.size(); ++i) {
            PrintLine(stdout, QStringLiteral("  picture %1: %2 x %3, record %4 bytes")
                                  .arg(i + 1)
                                  .arg(run.pictures[i].width())
                                  .arg(run.pictures[i].height())
                                  .arg(run.recordBytes[i]));
        }
        // An early stop is part of the report, printed on stdout after the pictures that were
        // read; the exit status stays kPanelFileOk.
        if (!run.complete)
            PrintLine(stdout, QStringLiteral("  stopped early: %1").arg(run.error));
    }
    return kPanelFileOk;
}

}  // namespace frameloom
