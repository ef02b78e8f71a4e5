#pragma once

#include <QStringList>

namespace frameloom {

extern const char kExportSynopsis[];
extern const char kExportSummary[];

// export FILE DIR: every picture as a PNG in DIR (RunExportCommand).
// Exit status as RunExportCommand; kCliUsageError on bad arguments.
int RunExportDispatch(const QStringList& arguments);

}  // namespace frameloom
