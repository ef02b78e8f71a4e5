#pragma once

// Opening files for reading only when they are regular files. A FIFO, a
// device or a folder is refused by what it is, without reading from it:
// opening a FIFO for reading would wait for a writer, and a device may never
// end.

#include "fileio/file_result.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>

namespace frameloom {

// Opens path (symbolic links followed) read-only and returns the descriptor,
// or -1 with *result (may be null) saying why. The caller closes it.
int OpenRegularFile(const QString& path, FileResult* result = nullptr);

// Opens file's own name through OpenRegularFile; on success file is open
// read-only and owns the descriptor.
FileResult OpenRegularFile(QFile& file);

// A stdio stream ("rb") on the regular file at path, or null with *result
// set. The caller closes it with fclose.
std::FILE* OpenRegularStream(const QString& path, FileResult* result = nullptr);

// Reads the whole regular file at path into *bytes. A file of more than
// maxBytes is refused (TooLarge, *bytes empty) without reading it whole.
FileResult ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray* bytes);

}  // namespace frameloom
