#include "app/data_files.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace frameloom {

namespace {

// The executable's file name with its last extension replaced. A leading dot
// does not start an extension (".frameloom" keeps its name).
QString ReplaceExtension(const QString& fileName, const QString& extension)
{
    // Testing for more than 0 covers both a name without a dot (-1) and one with only a leading
    // dot (0). "Frameloom.bin" with ".INI" gives "Frameloom.INI", and "a.b.c" loses only ".c".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    return base + extension;
}

}  // namespace

QString ResolveDataFile(const QString& extension, const QString& executablePath)
{
    const QString ext = extension.startsWith(u'.') ? extension : u'.' + extension;
    const QFileInfo exe(executablePath);
    const QString folder = exe.absolutePath();
    const QString name = ReplaceExtension(exe.fileName(), ext);

    const QString besideExecutable = folder + u'/' + name;
    if (QFileInfo(besideExecutable).isFile())
        return besideExecutable;
    return folder + QStringLiteral("/Color/") + name;
}

QString ResolveDataFile(const QString& extension)
{
    return ResolveDataFile(extension, QCoreApplication::applicationFilePath());
}

QString ExecutableFolder()
{
    return QCoreApplication::applicationDirPath();
}

}  // namespace frameloom
