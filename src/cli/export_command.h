#pragma once

#include <QStringList>

namespace frameloom {

// export FILE DIR: writes every picture the file holds as a 24-bit PNG,
// large-01.png, ... then small-01.png, ... into DIR (created when missing).
// The exit status is the reader's result (0 or 7); 1 when a PNG cannot be
// written, which stops the export with a line naming the picture and the
// reason (each PNG replaces its file only once all its bytes are on the
// disk). Nothing is exported from a file that cannot be read.
int RunExportCommand(const QStringList& arguments);

}  // namespace frameloom
