#pragma once
// Files dragged onto the main window from a file manager or another program:
// the local files a drag carries, which the window then opens as it opens
// the files of its command line (panel files loaded, pictures and clips
// imported into the mode that fits, with the same questions).

#include <QStringList>

class QMimeData;

namespace frameloom {

// The local files of data, in the order the drag lists them; empty when it
// carries none (text, or addresses of the web), which the window refuses.
QStringList DroppedFiles(const QMimeData& data);

}  // namespace frameloom
