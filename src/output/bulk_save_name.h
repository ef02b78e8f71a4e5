#pragma once

// Names of a bulk save: the base name typed in the bulk-save dialog (at most
// six bytes in the Japanese code page CP932, never splitting a double-byte
// character), the target subfolder and the numbered still files in it.

#include "output/frame_size.h"

#include <QString>

#include <vector>

namespace frameloom {

enum BaseNameLimit : int { kBaseNameMaxBytes = 6 };

// Bytes each character of text takes in CP932, in order (1 or 2). A
// character CP932 cannot hold counts as 2, like any double-byte character.
std::vector<int> CharBytesInCp932(const QString& text);
int BytesInCp932(const QString& text);

// Key-press rule of the name field: a typed printable ASCII character (code
// 32..127) is refused once the field holds six or more bytes; control keys
// and characters beyond ASCII pass (the exit rule trims them). The path
// separator is always refused: the name becomes a folder and file name.
bool BaseNameKeyAccepted(const QString& current, QChar typed);

// Exit rule of the name field: removes path separators, then keeps whole
// characters up to six bytes (five when the sixth byte would start a
// double-byte character).
QString CutBaseName(const QString& text);

// True when the name can be used as a folder and file name prefix: not empty,
// not "." or "..", no path separator or NUL.
bool IsUsableBaseName(const QString& base);

// folder/base: the subfolder the stills are written into.
QString BulkTargetFolder(const QString& folder, const QString& base);
// Name of still i (0-based) inside the target folder: base, i + 1 with at
// least two digits, and ".qpl" (LARGE) or ".qpm" (SMALL).
QString BulkStillFileName(const QString& base, int index, FrameSize size);

}  // namespace frameloom
