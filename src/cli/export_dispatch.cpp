#include "cli/export_dispatch.h"

#include "cli/cli_files.h"
#include "cli/cli_output.h"
#include "cli/command_line.h"
#include "cli/export_command.h"

namespace frameloom {

namespace {

enum : int { kExportFolderFailed = 1 };   // as the picture loop's write failure

}  // namespace

const char kExportSynopsis[] = "FILE DIR";
const char kExportSummary[] = "write every picture of a panel file as a PNG into DIR";

int RunExportDispatch(const QStringList& arguments)
{
    CommandLine line("export", kExportSynopsis, kExportSummary);
    if (const std::optional<int> done = line.Parse(arguments, 2, 2))
        return *done;
    CliFiles& files = *CliFiles::Current();
    const QString folder = files.ForFolder(line.Positionals()[1]);
    if (folder.isEmpty()) {
        PrintLine(stderr, QStringLiteral("%1: cannot create the folder").arg(line.Positionals()[1]));
        return kExportFolderFailed;
    }
    return RunExportCommand({files.ForReading(line.Positionals()[0]), folder});
}

}  // namespace frameloom
