#pragma once
// A program of the tests' own: an executable path inside a temporary folder
// tree with its data folders, for the path rules of data_files.h and
// language.h.

#include "appcore/data_files.h"
#include "support/files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace frameloom::test {

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// <root>/prefix/bin/Frameloom, installed data in <root>/prefix/share/frameloom,
// the user's folders in <root>/home/.local/share/frameloom and
// <root>/home/.config/frameloom. Nothing exists until a test writes it,
// except the bin folder.
struct FakeProgram {
    QTemporaryDir root;
    DataLocations locations;

    FakeProgram()
    {
        locations.executablePath = path("prefix/bin/Frameloom");
        locations.userDataFolder = path("home/.local/share/frameloom");
        locations.userConfigFolder = path("home/.config/frameloom");
        locations.installedDataFolders = {path("prefix/share/frameloom"), path("configured/share/frameloom")};
        QDir().mkpath(path("prefix/bin"));
    }
    QString path(const QString& relative) const { return root.path() + u'/' + relative; }
    QString bin(const QString& name) const { return path("prefix/bin/" + name); }
    QString installed(const QString& name) const { return path("prefix/share/frameloom/" + name); }
    QString userData(const QString& name) const { return path("home/.local/share/frameloom/" + name); }
    QString userConfig(const QString& name) const { return path("home/.config/frameloom/" + name); }
};

}  // namespace frameloom::test
