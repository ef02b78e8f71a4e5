#pragma once
// The user's documents folder, where every start begins its file dialogs
// (open and save dialogs, the import folder `DirPicIn`, the panel-file folder
// `DirImg` and the bulk-save dialog).

#include <QString>

namespace frameloom {

// The XDG documents folder (XDG_DOCUMENTS_DIR, normally ~/Documents). When the
// desktop defines none, or it does not exist, the home folder. Never empty.
QString DocumentsFolder();

}  // namespace frameloom
