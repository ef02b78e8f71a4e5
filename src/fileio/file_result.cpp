#include "fileio/file_result.h"

#include <cerrno>
#include <cstring>

namespace frameloom {

QString DescribeSystemError(int systemError)
{
    // The English text, whatever the locale, like every other message of the
    // file layer; strerrordesc_np is also safe off the interface thread.
    const char* text = strerrordesc_np(systemError);
    if (text == nullptr)
        return QStringLiteral("system error %1").arg(systemError);
    return QString::fromLatin1(text);
}

FileResult SystemFailure(int systemError)
{
    FileResult result;
    switch (systemError) {
    case ENOENT:
    case ENOTDIR:
        result.error = FileError::Missing;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        result.error = FileError::PermissionDenied;
        break;
    case EISDIR:
        result.error = FileError::NotRegular;
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        result.error = FileError::NoSpace;
        break;
    default:
        result.error = FileError::Failed;
        break;
    }
    result.systemError = systemError;
    result.reason = DescribeSystemError(systemError);
    return result;
}

FileResult Failure(FileError error, const QString& reason)
{
    FileResult result;
    result.error = error;
    result.reason = reason;
    return result;
}

}  // namespace frameloom
