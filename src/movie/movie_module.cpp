#include "movie/movie_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <mutex>

#ifndef FRAMELOOM_MOVIE_MODULE_NAME
#define FRAMELOOM_MOVIE_MODULE_NAME "frameloom-movie.so"
#endif
#ifndef FRAMELOOM_MOVIE_MODULE_RELATIVE_DIR
#define FRAMELOOM_MOVIE_MODULE_RELATIVE_DIR "../lib/frameloom"
#endif

namespace frameloom {

namespace {

struct ModuleState {
    std::mutex lock;
    bool tried = false;
    void* handle = nullptr;
    QString problem;
};

ModuleState& State()
{
    static ModuleState state;
    return state;
}

QString ExecutableFolder()
{
    // The program's own file, not the working folder: a clip opened from
    // another folder must not decide which code is loaded.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// Loads the module and checks that it is the one this program was built with.
void* LoadModule(QString* problem)
{
    QStringList tried;
    for (const QString& folder : MovieModuleFolders()) {
        const QString path = QDir(folder).filePath(MovieModuleFileName());
        if (!QFileInfo(path).isFile())
            continue;
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            tried << QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(dlerror()));
            continue;
        }
        const auto interface =
            reinterpret_cast<MovieModuleInterfaceFunction>(dlsym(handle, kMovieModuleInterfaceSymbol));
        if (!interface || interface() != kMovieModuleInterface) {
            tried << QStringLiteral("%1: not a movie module of this version").arg(path);
            dlclose(handle);
            continue;
        }
        // The module stays loaded for the life of the program: readers and
        // encoders made by it may be alive anywhere.
        return handle;
    }
    *problem = tried.isEmpty()
                   ? QStringLiteral("the movie module %1 was not found in %2")
                         .arg(MovieModuleFileName(), MovieModuleFolders().join(QStringLiteral(", ")))
                   : QStringLiteral("the movie module could not be loaded (%1)").arg(tried.join(QStringLiteral("; ")));
    return nullptr;
}

}  // namespace

QString MovieModuleFileName()
{
    return QStringLiteral(FRAMELOOM_MOVIE_MODULE_NAME);
}

QStringList MovieModuleFolders()
{
    const QString folder = ExecutableFolder();
    return {folder, QDir::cleanPath(QDir(folder).filePath(QStringLiteral(FRAMELOOM_MOVIE_MODULE_RELATIVE_DIR)))};
}

void* MovieModuleSymbol(const char* name)
{
    ModuleState& s = State();
    const std::lock_guard<std::mutex> guard(s.lock);
    if (!s.tried) {
        s.tried = true;
        s.handle = LoadModule(&s.problem);
    }
    return s.handle ? dlsym(s.handle, name) : nullptr;
}

QString MovieModuleProblem()
{
    ModuleState& s = State();
    const std::lock_guard<std::mutex> guard(s.lock);
    return s.handle ? QString() : s.problem;
}

void KeepMovieModuleUnloaded()
{
    ModuleState& s = State();
    const std::lock_guard<std::mutex> guard(s.lock);
    s.tried = true;
    s.problem.clear();
}

}  // namespace frameloom
