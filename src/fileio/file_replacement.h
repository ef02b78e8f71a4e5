#pragma once

// Replacing a file's content so that nothing is lost when the disk fails.
// Every writer of the program goes through it: panel files, the settings
// file, exported pictures and animations, thumbnails, bulk-saved stills.
//
// The new content goes to a temporary file in the target's folder. Every
// byte is checked to have reached it (each write's count, then fsync), and
// only then is it renamed over the target. Any failure removes the temporary
// file and leaves the target exactly as it was; the result says why, in the
// system's words ("No space left on device", "File too large").
//
// The temporary file is named ".NAME.partial" beside NAME (".NAME.1.partial"
// and so on while other saves of the same target run; a NAME of more than
// 64 bytes is cut and a hash of the whole name added, so the temporary name
// stays far within the 255 bytes a name may have) and stays locked (flock)
// while its writer lives. A write that was killed leaves one behind
// unlocked; the next write to the same target removes it.
//
// Symbolic links are followed, as editors do: the file they name is
// replaced, the link stays. The one exception is the rule the kernel's
// protected_symlinks setting applies: in a sticky folder that everyone may
// write (/tmp), a link is not followed when its owner is neither the user
// nor the folder's owner, and the write is refused. A target that exists but
// is not a regular file (a folder, a FIFO, a device) is never replaced. A
// replaced file keeps its permissions; a file one may not write is refused,
// not replaced.

#include "fileio/file_result.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>

#include <sys/types.h>

namespace frameloom {

// The system calls a replacement makes, each replaceable by tests that make
// the disk fail: short writes, errors, a sync or a rename that fails. An
// empty function means the real call.
struct FileWriteSystem {
    std::function<ssize_t(int fd, const char* data, std::size_t size)> write;
    std::function<int(int fd)> sync;
    std::function<int(const char* from, const char* to)> rename;
};

class FileReplacement {
public:
    // system (may be null: the real calls) must outlive the object.
    explicit FileReplacement(const QString& target, const FileWriteSystem* system = nullptr);
    // target as the bytes of a native path (names that are not UTF-8).
    explicit FileReplacement(const QByteArray& nativeTarget, const FileWriteSystem* system = nullptr);
    ~FileReplacement();  // discards a written, uncommitted content
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Checks the target and creates the temporary file, empty. Once per object.
    FileResult Open();
    // Appends bytes to the temporary file. After Open.
    FileResult Append(const char* data, std::size_t size);
    // Syncs the temporary file: after it, Commit may rename it. After Open
    // and the appends (or the writes of whoever used Descriptor).
    FileResult Finish();
    // Open, Append and Finish in one. Once per object.
    FileResult Write(const QByteArray& bytes);
    // Renames the written file over the target. Only after Finish (or Write).
    FileResult Commit();
    // Removes the temporary file; the target is untouched.
    void Discard();

    // The open temporary file between Open and Commit, for a writer that
    // writes (and seeks) it itself; the object keeps owning it. -1 otherwise.
    [[nodiscard]] int Descriptor() const { return fd_; }
    // Its path, for a writer that must read it again by name; empty when none.
    [[nodiscard]] QString TemporaryPath() const;

    [[nodiscard]] QString Target() const;

private:
    ssize_t SystemWrite(const char* data, std::size_t size) const;
    [[nodiscard]] int SystemSync() const;
    int SystemRename(const char* from, const char* to) const;

    QByteArray target_;
    const FileWriteSystem* system_;
    QByteArray finalName_;      // the target with symbolic links followed
    QByteArray temporaryName_;  // empty until created, and again once gone
    int fd_ = -1;
    bool opened_ = false;
    bool written_ = false;
};

// Write and Commit in one.
FileResult ReplaceFile(const QString& target, const QByteArray& bytes, const FileWriteSystem* system = nullptr);

// Moves the complete, synced file staged (written by a replacement of its
// own) into target's place by the rules of a replacement: links followed as
// above, only a regular file replaced, its permissions kept. On failure
// staged is removed and the target left as it was.
FileResult PlaceFile(const QByteArray& staged, const QByteArray& target);

// The checks a replacement of target makes, for writers that rename files of
// their own into place: *finalName receives the file a rename must go to
// (links followed), *exists whether there is one, *mode its permissions.
FileResult CheckReplacement(const QByteArray& target, QByteArray* finalName, bool* exists, mode_t* mode);

// Syncs folderName, so that the renames into it last; a folder that cannot
// be synced (some network file systems) is left as it is.
void SyncFolder(const QByteArray& folderName);

// Removes the unlocked temporary files that killed writes left beside target.
// Returns how many were removed. Open does this itself.
int RemoveStaleTemporaries(const QString& target);

// The name of temporary file number k (0..15) of the file whose path is
// finalName (links already followed): in the same folder, at most 90 bytes.
QByteArray TemporaryNameOf(const QByteArray& finalName, int k);

}  // namespace frameloom
