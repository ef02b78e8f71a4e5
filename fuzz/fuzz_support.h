#pragma once

// Shared pieces of the fuzz harnesses: a Qt core application for the image
// plugins, and a per-process scratch file the readers open by name (they take
// file names, as the program does). Inputs are written whole: how large an
// input may be is the fuzzer's -max_len, not the harness's.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace frameloom::fuzz {

inline void StartQt()
{
    static int argc = 1;
    static char name[] = "frameloom-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

// Writes data to a scratch file named with suffix (".png", ".avi", ...) and
// returns its path. One file per process, rewritten for every input.
inline QString WriteScratch(const std::uint8_t* data, std::size_t size, const char* suffix)
{
    const QString path =
        QDir::tempPath() + QStringLiteral("/frameloom-fuzz-%1%2").arg(::getpid()).arg(QString::fromLatin1(suffix));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    return path;
}

}  // namespace frameloom::fuzz
