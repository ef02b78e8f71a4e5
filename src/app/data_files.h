#pragma once
// Where the program finds its data files: the settings file (".INI") and the
// message file (".MSG"), both named after the executable.
//
// Start-up step B4 (settings read), B10 (confirmation texts), the catalogue
// load of B9, the close handler's write-back and every on-demand text read
// call ResolveDataFile afresh; nothing is cached, so a file that appears while
// the program runs is used from the next read on.

#include <QString>

namespace frameloom {

// The data-file path for `extension` (with or without its leading '.'):
// 1. the running executable's path with its extension replaced, e.g.
//    /opt/frameloom/Frameloom -> /opt/frameloom/Frameloom.INI, when that
//    file exists;
// 2. otherwise the "Color" subfolder beside the executable:
//    /opt/frameloom/Color/Frameloom.INI, whether or not it exists.
QString ResolveDataFile(const QString& extension);

// The same rule for a given executable path (absolute). For tests and tools.
QString ResolveDataFile(const QString& extension, const QString& executablePath);

// The folder of the running executable, without a trailing separator.
QString ExecutableFolder();

}  // namespace frameloom
