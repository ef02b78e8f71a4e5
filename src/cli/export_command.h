#pragma once

#include "panelfile/panel_file_reader.h"

#include <QString>

namespace frameloom {

// export FILE DIR, once FILE is read and DIR exists: writes every picture the
// file holds as a 24-bit PNG, large-01.png, ... then small-01.png, ... into
// folder. Returns kCliOk, or kCliFailed when a PNG cannot be written, which
// stops the export with a line naming the picture and the reason (each PNG
// replaces its file only once all its bytes are on the disk).
int ExportPictures(const PanelFileContents& contents, const QString& folder);

}  // namespace frameloom
