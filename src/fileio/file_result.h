#pragma once

// What became of reading or writing a file, in a form a message can use: a
// kind for the caller's decisions and the reason in words.

#include <QString>

namespace frameloom {

enum class FileError {
    None,
    Missing,           // no such file, or its folder does not exist
    PermissionDenied,  // the system refused access
    NotRegular,        // a folder, FIFO, device or socket where a file belongs
    TooLarge,          // more bytes than the reader accepts
    NoSpace,           // the disk, the quota or the file size limit is full
    Failed,            // any other failure of the system
};

struct FileResult {
    FileError error = FileError::None;
    int systemError = 0;  // errno of the failure, 0 when it was not the system's
    QString reason;       // in words, e.g. "No space left on device"; empty on success

    [[nodiscard]] bool Ok() const { return error == FileError::None; }
    explicit operator bool() const { return Ok(); }
};

// The system's words for errno value systemError ("No space left on device").
QString DescribeSystemError(int systemError);
// The result of a failed system call: its kind and the system's own words.
FileResult SystemFailure(int systemError);
FileResult Failure(FileError error, const QString& reason);

}  // namespace frameloom
