#include "appcore/recent_files.h"

#include "fileio/file_replacement.h"
#include "panelfile/panel_file_kind.h"

#include <glib.h>

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

namespace frameloom {

namespace {

// The name the entries are registered under, and the command that opens one.
constexpr char kApplication[] = "Frameloom";
constexpr char kOpenCommand[] = "Frameloom %f";

struct BookmarkFileDeleter {
    void operator()(GBookmarkFile* bookmarks) const { g_bookmark_file_free(bookmarks); }
};
using Bookmarks = std::unique_ptr<GBookmarkFile, BookmarkFileDeleter>;

QString TakeMessage(GError* error)
{
    const QString message = error != nullptr ? QString::fromUtf8(error->message) : QString();
    g_clear_error(&error);
    return message;
}

// The list at path; an empty one when there is none yet. Null, with the
// reason, when it exists but cannot be read.
Bookmarks Load(const QString& path, QString* reason)
{
    Bookmarks bookmarks(g_bookmark_file_new());
    if (!QFileInfo::exists(path))
        return bookmarks;
    GError* error = nullptr;
    if (!g_bookmark_file_load_from_file(bookmarks.get(), QFile::encodeName(path).constData(), &error)) {
        if (reason != nullptr)
            *reason = TakeMessage(error);
        else
            g_clear_error(&error);
        return nullptr;
    }
    return bookmarks;
}

QByteArray UriOf(const QString& file)
{
    return QUrl::fromLocalFile(file).toEncoded();
}

}  // namespace

QString RecentFiles::DefaultFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/recently-used.xbel");
}

bool RecentFiles::Add(const QString& file, QString* reason) const
{
    const QString list = path();
    const Bookmarks bookmarks = Load(list, reason);
    if (!bookmarks)
        return false;
    const QByteArray uri = UriOf(QFileInfo(file).absoluteFilePath());
    const QByteArray mime = QMimeDatabase().mimeTypeForFile(file).name().toUtf8();
    g_bookmark_file_set_mime_type(bookmarks.get(), uri.constData(), mime.constData());
    // Sets the entry's modified and visited times to now, and counts the use.
    g_bookmark_file_add_application(bookmarks.get(), uri.constData(), kApplication, kOpenCommand);
    QDir().mkpath(QFileInfo(list).absolutePath());
    GError* error = nullptr;
    gsize length = 0;
    gchar* data = g_bookmark_file_to_data(bookmarks.get(), &length, &error);
    if (data == nullptr) {
        const QString message = TakeMessage(error);
        if (reason != nullptr)
            *reason = message;
        return false;
    }
    const QByteArray bytes(data, qsizetype(length));
    g_free(data);
    // Written as every file of the program is: whole or not at all, never
    // over a FIFO, through a link as the desktop's other programs follow it.
    const FileResult written = ReplaceFile(list, bytes);
    if (!written) {
        if (reason != nullptr)
            *reason = written.reason;
        return false;
    }
    return true;
}

QStringList RecentFiles::Files(int limit) const
{
    const Bookmarks bookmarks = Load(path(), nullptr);
    if (!bookmarks)
        return {};
    struct Entry {
        QString file;
        gint64 used;
    };
    std::vector<Entry> entries;
    gsize count = 0;
    gchar** uris = g_bookmark_file_get_uris(bookmarks.get(), &count);
    for (gsize i = 0; i < count; ++i) {
        if (!g_bookmark_file_has_application(bookmarks.get(), uris[i], kApplication, nullptr))
            continue;
        const QUrl url = QUrl::fromEncoded(QByteArray(uris[i]));
        if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
            continue;
        // When this program last used it, not when another one did.
        GDateTime* stamp = nullptr;
        gint64 used = 0;
        if (g_bookmark_file_get_application_info(bookmarks.get(), uris[i], kApplication, nullptr, nullptr, &stamp,
                                                 nullptr)
            && stamp != nullptr)
            used = g_date_time_to_unix(stamp) * 1000000 + g_date_time_get_microsecond(stamp);
        entries.push_back({url.toLocalFile(), used});
    }
    g_strfreev(uris);
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used > b.used; });
    QStringList files;
    for (const Entry& entry : entries) {
        if (files.size() >= limit)
            break;
        files << entry.file;
    }
    return files;
}

QStringList RecentFiles::PanelFiles(int limit) const
{
    QStringList panels;
    for (const QString& file : Files(INT_MAX))
        if (panels.size() < limit && PanelFileKindFromFileName(file))
            panels << file;
    return panels;
}

QStringList RecentFiles::Sources(int limit) const
{
    QStringList sources;
    for (const QString& file : Files(INT_MAX))
        if (sources.size() < limit && !PanelFileKindFromFileName(file))
            sources << file;
    return sources;
}

}  // namespace frameloom
