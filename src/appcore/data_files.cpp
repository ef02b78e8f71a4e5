/*
 * Works out paths for the program's data files and puts a first settings file in place.
 * CurrentDataLocations gathers the executable's path and the user and installed folders; the other
 * functions take that description, so one set of rules serves any program path. The settings path
 * depends on whether a folder can be written at the moment of the call. SeedSettingsFile joins the
 * parts: it asks for the target, looks for a default and copies it.
 */
#include "appcore/data_files.h"

#include "appcore/language.h"
#include "fileio/file_replacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef FRAMELOOM_DATA_FROM_BINDIR
#error "FRAMELOOM_DATA_FROM_BINDIR must be defined by the build (share/frameloom relative to bin/)"
#endif
#ifndef FRAMELOOM_INSTALL_DATADIR
#error "FRAMELOOM_INSTALL_DATADIR must be defined by the build (the configured share/frameloom)"
#endif

namespace frameloom {

namespace {

// The executable's file name with its last extension replaced. A leading dot
// does not start an extension (".frameloom" keeps its name).
QString ReplaceExtension(const QString& fileName, const QString& extension)
{
    // Only the last dot counts: "loom.v2.bin" with ".INI" gives "loom.v2.INI". The test for a
    // position above 0 covers both a name without a dot (-1) and a leading dot (0).
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    return base + extension;
}

QString NormalisedExtension(const QString& extension)
{
    return extension.startsWith(u'.') ? extension : u'.' + extension;
}

// An XDG base folder: the variable when it holds an absolute path, else the
// fallback under the home folder.
QString XdgFolder(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    // cleanPath drops a trailing slash, so callers can append "/frameloom" without doubling the
    // separator.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + u'/' + fallbackUnderHome);
}

}  // namespace

QString ResolveDataFile(const QString& extension, const QString& executablePath)
{
    const QFileInfo exe(executablePath);
    const QString folder = exe.absolutePath();
    const QString name = ReplaceExtension(exe.fileName(), NormalisedExtension(extension));

    const QString besideExecutable = folder + u'/' + name;
    // isFile() rather than exists(), so a folder that happens to have this name is passed over.
    if (QFileInfo(besideExecutable).isFile())
        return besideExecutable;
    return folder + QStringLiteral("/Color/") + name;
}

QString ResolveDataFile(const QString& extension)
{
    // With the dot added first, "ini", ".ini" and ".INI" all reach the settings branch. For other
    // extensions the caller's upper or lower case stays in the file name.
    const QString ext = NormalisedExtension(extension);
    if (ext.compare(QLatin1String(".INI"), Qt::CaseInsensitive) == 0)
        return SettingsFilePath();
    if (ext.compare(QLatin1String(".MSG"), Qt::CaseInsensitive) == 0)
        return MessageFilePath();
    return ResolveDataFile(ext, QCoreApplication::applicationFilePath());
}

QString ExecutableFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString DataLocations::executableFolder() const
{
    return QFileInfo(executablePath).absolutePath();
}

QString DataLocations::executableBaseName() const
{
    // An empty extension turns the replacement into a removal.
    return ReplaceExtension(QFileInfo(executablePath).fileName(), QString());
}

QStringList DataLocations::dataFolders() const
{
    QStringList folders;
    // Cleaning comes before the comparison, so two spellings of one folder count once:
    // "/usr/bin/../share/frameloom" and "/usr/share/frameloom" are the same entry. The first
    // occurrence keeps its place, and that order decides which file findFile returns. Symbolic
    // links are not resolved here.
    const auto add = [&folders](const QString& folder) {
        if (folder.isEmpty())
            return;
        const QString clean = QDir::cleanPath(folder);
        if (!folders.contains(clean))
            folders << clean;
    };
    add(executableFolder());
    // Ahead of the installed folders, so a user's own copy of a file wins over the installed one.
    add(userDataFolder);
    for (const QString& folder : installedDataFolders)
        add(folder);
    return folders;
}

QString DataLocations::findFile(const QString& relativePath) const
{
    for (const QString& folder : dataFolders()) {
        const QString path = folder + u'/' + relativePath;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

DataLocations CurrentDataLocations()
{
    DataLocations locations;
    locations.executablePath = QCoreApplication::applicationFilePath();
    locations.userDataFolder =
        XdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/frameloom");
    locations.userConfigFolder = XdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/frameloom");
    // Relative to the executable first, so an installed tree that was moved
    // elsewhere still finds its own data.
    locations.installedDataFolders << QDir::cleanPath(locations.executableFolder() + u'/'
                                                      + QStringLiteral(FRAMELOOM_DATA_FROM_BINDIR))
                                   << QStringLiteral(FRAMELOOM_INSTALL_DATADIR);
    return locations;
}

// ---- settings file -----------------------------------------------------------

QString SettingsFilePath(const DataLocations& locations)
{
    const QString own = ResolveDataFile(QStringLiteral(".INI"), locations.executablePath);
    // The folder tested is the one the rule names, which need not be the executable's. With no
    // .INI beside /opt/frameloom/Frameloom the rule gives /opt/frameloom/Color, and if that folder
    // does not exist the user's configuration folder is chosen, even when /opt/frameloom can be
    // written.
    const QFileInfo folder(QFileInfo(own).absolutePath());
    if (folder.isDir() && folder.isWritable())
        return own;
    return locations.userConfigFolder + u'/' + locations.executableBaseName() + QStringLiteral(".INI");
}

QString SettingsFilePath()
{
    return SettingsFilePath(CurrentDataLocations());
}

QString DefaultSettingsFile(const DataLocations& locations)
{
    const QString own = ResolveDataFile(QStringLiteral(".INI"), locations.executablePath);
    // The rule returns its "Color" path without checking it, so the file has to be tested here
    // before the data folders are tried.
    if (QFileInfo(own).isFile())
        return own;
    return locations.findFile(locations.executableBaseName() + QStringLiteral(".INI"));
}

SeedResult SeedSettingsFile(const DataLocations& locations)
{
    const QString target = SettingsFilePath(locations);
    // An existing file is never seeded over. When the target is the path of the executable's own
    // rule, the program works beside its executable and nothing is copied, even if no file is
    // there yet.
    if (QFileInfo::exists(target) || target == ResolveDataFile(QStringLiteral(".INI"), locations.executablePath))
        return SeedResult::NotNeeded;
    const QString source = DefaultSettingsFile(locations);
    if (source.isEmpty())
        return SeedResult::NoDefault;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return SeedResult::Failed;
    // The default is read completely and checked before anything is created, so a failed read
    // leaves neither a new folder nor a partial file.
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return SeedResult::Failed;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return SeedResult::Failed;
    // The one safe replacement, so a failure leaves no half-written settings
    // file behind. Another start that seeded the file meanwhile is
    // overwritten with the same default.
    if (!ReplaceFile(target, bytes))
        return SeedResult::Failed;
    return SeedResult::Seeded;
}

}  // namespace frameloom
