#pragma once
// The desktop's recent files: the freedesktop list recently-used.xbel in
// the user's data folder ($XDG_DATA_HOME, ~/.local/share), read and written
// with GLib's GBookmarkFile, the code GTK's own recent-files manager is
// built on. File choosers and docks of every desktop read that list; the
// program offers its own entries in its open dialogs.
//
// The file is read afresh for every call and written in one step (a new
// file renamed over the old), so entries other programs add in between are
// kept unless they land between a read and a write of the same call.

#include <QString>
#include <QStringList>

namespace frameloom {

class RecentFiles {
public:
    // The list at xbelFile; empty: DefaultFile() at each call.
    explicit RecentFiles(QString xbelFile = QString()) : file_(std::move(xbelFile)) {}

    // $XDG_DATA_HOME/recently-used.xbel.
    static QString DefaultFile();

    // Registers file (an absolute path) as opened or saved by this program
    // now, with its MIME type. False, with the reason, when the list cannot
    // be read or written; a list that is not XBEL is left as it is.
    bool Add(const QString& file, QString* reason = nullptr) const;

    // The files this program registered, most recently used first, that
    // still exist; at most limit of them.
    [[nodiscard]] QStringList Files(int limit) const;
    // Of those, panel files (.qpa .qpb .qpl .qpm .qpw), and the others
    // (pictures and clips).
    [[nodiscard]] QStringList PanelFiles(int limit) const;
    [[nodiscard]] QStringList Sources(int limit) const;

private:
    [[nodiscard]] QString path() const { return file_.isEmpty() ? DefaultFile() : file_; }
    QString file_;
};

// Entries each list of the open dialogs shows.
inline constexpr int kRecentFilesShown = 10;

}  // namespace frameloom
