/*
 * Filters a drag's URL list down to non-empty local paths, so a mixed drag still yields its files.
 */
#include "app/file_drop.h"

#include <QMimeData>
#include <QUrl>

namespace frameloom {

QStringList DroppedFiles(const QMimeData& data)
{
    QStringList files;
    if (!data.hasUrls())
        return files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files << url.toLocalFile();
    return files;
}

}  // namespace frameloom
