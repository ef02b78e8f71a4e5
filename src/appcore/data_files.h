#pragma once
// Where the program finds its data files: the settings file (".INI"), the
// message files (".MSG") and the user manual.
//
// Data is looked up beside the executable first, so the build folder and a
// portable copy work on their own, then in the user's data folder and under
// the install prefix (share/frameloom). The settings file stays beside the
// executable while that folder can be written, else it lives in the user's
// configuration folder.
//
// The settings read at start-up, the confirmation texts, the catalogue load,
// the close handler's write-back and every on-demand text read call
// ResolveDataFile afresh; nothing is cached, so a file that appears while the
// program runs is used from the next read on.

#include <QString>
#include <QStringList>

namespace frameloom {

// The executable's own rule for `extension` (with or without its leading
// '.'), given its absolute path:
// 1. the executable's path with its extension replaced, e.g.
//    /opt/frameloom/Frameloom -> /opt/frameloom/Frameloom.INI, when that
//    file exists;
// 2. otherwise the "Color" subfolder beside the executable:
//    /opt/frameloom/Color/Frameloom.INI, whether or not it exists.
QString ResolveDataFile(const QString& extension, const QString& executablePath);

// The data file of the running program: ".INI" gives SettingsFilePath(),
// ".MSG" MessageFilePath() (language.h), any other extension the rule above.
QString ResolveDataFile(const QString& extension);

// The folder of the running executable, without a trailing separator.
QString ExecutableFolder();

// The places a running program looks in. Tests describe a program of their
// own with it.
struct DataLocations {
    QString executablePath;            // absolute
    QString userDataFolder;            // $XDG_DATA_HOME/frameloom
    QString userConfigFolder;          // $XDG_CONFIG_HOME/frameloom
    QStringList installedDataFolders;  // <bin>/../share/frameloom, then the configured prefix's

    [[nodiscard]] QString executableFolder() const;
    [[nodiscard]] QString executableBaseName() const;  // "Frameloom" for .../Frameloom
    // Beside the executable, the user's data folder, the installed ones; each
    // once, in this order.
    [[nodiscard]] QStringList dataFolders() const;
    // The first data folder holding `relativePath` as a file; empty if none.
    [[nodiscard]] QString findFile(const QString& relativePath) const;
};

// The running program's locations, from its path and the XDG variables
// (unset or relative ones fall back to ~/.local/share and ~/.config).
DataLocations CurrentDataLocations();

// ---- settings file -----------------------------------------------------------

// The settings file a program reads and writes:
// - the executable's own rule (beside it, else in "Color") when the folder of
//   that path exists and can be written: the build folder, a portable copy;
// - otherwise <userConfigFolder>/Frameloom.INI (named after the executable),
//   e.g. ~/.config/frameloom/Frameloom.INI for an installed program.
QString SettingsFilePath(const DataLocations& locations);
QString SettingsFilePath();

// The default settings shipped with the program: an existing file by the
// executable's own rule, else <name>.INI in the data folders. Empty if none.
QString DefaultSettingsFile(const DataLocations& locations);

enum class SeedResult {
    NotNeeded,  // the settings file is beside the executable, or already there
    Seeded,     // copied from the default
    NoDefault,  // no default to copy: the program starts from built-in values
    Failed,     // the folder or the copy could not be made
};
// On first start of an installed program: copies the default settings to
// the user's settings file when it does not exist yet, through a temporary
// file, so the file is complete or absent.
SeedResult SeedSettingsFile(const DataLocations& locations);

}  // namespace frameloom
