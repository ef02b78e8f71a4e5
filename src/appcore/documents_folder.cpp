#include "appcore/documents_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace frameloom {

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A dialog that starts in a folder that does not exist falls back to the
    // working folder, which for a program started from a menu is arbitrary.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return QDir::cleanPath(documents);
    return QDir::homePath();
}

}  // namespace frameloom
