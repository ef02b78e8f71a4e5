#pragma once

// Replacing a file's content so that nothing is lost when the disk fails.
//
// The new content goes to a temporary file in the target's folder. Every
// byte is checked to have reached it (each write's count, then fsync), and
// only then is it renamed over the target. Any failure removes the temporary
// file and leaves the target exactly as it was; the result says why, in the
// system's words ("No space left on device").
//
// The temporary file is named ".NAME.partial" beside NAME (".NAME.1.partial"
// and so on while other saves of the same target run) and stays locked
// (flock) while its writer lives. A write that was killed leaves one behind
// unlocked; the next write to the same target removes it.
//
// Symbolic links are followed: the file they name is replaced, the link
// stays. A target that exists but is not a regular file (a folder, a FIFO, a
// device) is never replaced.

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
    ~FileReplacement();  // discards a written, uncommitted content
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Writes bytes into a new temporary file and syncs it. Once per object.
    FileResult Write(const QByteArray& bytes);
    // Renames the written file over the target. Only after a successful Write.
    FileResult Commit();
    // Removes the temporary file; the target is untouched.
    void Discard();

    const QString& Target() const { return target_; }

private:
    ssize_t SystemWrite(const char* data, std::size_t size) const;
    int SystemSync() const;
    int SystemRename(const char* from, const char* to) const;

    QString target_;
    const FileWriteSystem* system_;
    QByteArray finalName_;      // the target with symbolic links followed
    QByteArray temporaryName_;  // empty until created, and again once gone
    int fd_ = -1;
    bool written_ = false;
};

// Write and Commit in one.
FileResult ReplaceFile(const QString& target, const QByteArray& bytes,
                       const FileWriteSystem* system = nullptr);

// Removes the unlocked temporary files that killed writes left beside target.
// Returns how many were removed. Write does this itself.
int RemoveStaleTemporaries(const QString& target);

}  // namespace frameloom
