#pragma once

#include "panelfile/panel_file_reader.h"

#include <QString>

namespace frameloom {

// export FILE DIR, once FILE is read and DIR exists: writes every picture the
// file holds as a 24-bit PNG, large-01.png, ... then small-01.png, ... into
// folder, all of them or none (FolderStaging: no picture replaces its file
// before every one is written). Returns kCliOk, or kCliFailed when a PNG
// cannot be written, which stops the export with a line naming the picture
// and the reason.
int ExportPictures(const PanelFileContents& contents, const QString& folder);

// Why a file that was read holds no picture to export (its first run's
// reason, when it stopped at its first picture); empty when it holds some.
QString NoPictureToExport(const PanelFileContents& contents);

}  // namespace frameloom
