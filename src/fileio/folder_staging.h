#pragma once

// Files written into one folder together (every picture of a panel file as a
// PNG): none of them replaces anything until all are written.
//
// Each file goes into a staging folder inside the target folder
// (".staging-XXXXXX.partial", holding a lock file that stays locked while its
// writer lives). When all are written, one sync puts their bytes on the disk,
// every target is checked by the rules of a replacement (regular files only,
// links followed but not another user's in a shared sticky folder, one may
// write it), and only then are they renamed into place, one after the other,
// each keeping the permissions of the file it replaces. A failure, or a kill,
// before that point leaves the folder's files exactly as they were. The
// staging folder of a writer that was killed is dealt with by the next
// staging in the same folder (or RemoveStaleStagings): thrown away when the
// kill came before the renames, and finished when it came during them (a
// marker says so), so the folder holds either all the old files or all the
// new ones.

#include "fileio/file_result.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace frameloom {

class FolderStaging {
public:
    explicit FolderStaging(const QString& folder);
    ~FolderStaging();  // removes whatever was staged and not put in place
    FolderStaging(const FolderStaging&) = delete;
    FolderStaging& operator=(const FolderStaging&) = delete;

    // Makes the staging folder (after removing stale ones). Once.
    FileResult Open();
    // Writes the file name (no folder part) into the staging folder.
    FileResult Add(const QString& name, const QByteArray& bytes);
    // Syncs, checks every target, then renames every file into place. On a
    // failure *failedName (may be null) names the file it met; nothing is in
    // place unless the failure came during the renames themselves.
    FileResult Commit(QString* failedName = nullptr);
    // Files Commit has renamed into place (all of them after a success).
    [[nodiscard]] int Placed() const { return placed_; }

    // Staging folders of killed writers removed from folder (an interrupted
    // commit finished first); how many.
    static int RemoveStaleStagings(const QString& folder);

private:
    void RemoveStaging();

    QByteArray folder_;
    QByteArray staging_;  // empty until made, and again once gone
    int lock_ = -1;
    std::vector<QByteArray> names_;
    int placed_ = 0;
};

}  // namespace frameloom
