/*
 * Runs the command-line program as a child process and collects its exit status, standard output
 * and standard error, next to small file helpers that take paths as raw bytes. RunCli turns its
 * arguments into UTF-8 and passes them to RunCliBytes, which starts the child, drains both streams
 * together and then waits for it. Standard error can be a pseudo-terminal instead of a pipe, so
 * the program finds a terminal there.
 */
#include "run_cli.h"

#include <QStringList>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace frameloom::test {

namespace {

// A pseudo-terminal: err[0] its master side, read by the test, err[1] the
// terminal the program writes to.
bool OpenTerminal(int err[2])
{
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return false;
    // The terminal side can be opened only after granting and unlocking. A failure in any of these
    // steps leaves terminal at -1, which the check below handles.
    const char* name = ::grantpt(master) == 0 && ::unlockpt(master) == 0 ? ::ptsname(master) : nullptr;
    const int terminal = name ? ::open(name, O_RDWR | O_NOCTTY) : -1;
    if (terminal < 0) {
        ::close(master);
        return false;
    }
    err[0] = master;
    err[1] = terminal;
    return true;
}

}  // namespace

CliResult RunCliBytes(const std::vector<QByteArray>& arguments, ErrorStream errorStream)
{
    CliResult result;
    int out[2];
    int err[2];
    if (::pipe(out) != 0)
        return result;
    if (errorStream == ErrorStream::Terminal ? !OpenTerminal(err) : ::pipe(err) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    QByteArray program(FRAMELOOM_CLI);
    std::vector<char*> argv{program.data()};
    // argv needs writable pointers, so they point into these copies, which have to stay alive and
    // unchanged until the spawn.
    std::vector<QByteArray> copies = arguments;
    for (QByteArray& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned == 0) {
        // The parent's writing ends are closed by now, otherwise the pipes would never report
        // their end. Both streams are polled together, because a child blocked on one full pipe
        // would never finish the other.
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        QByteArray* into[2] = {&result.out, &result.err};
        int open = 2;
        while (open > 0 && ::poll(fds, 2, 120000) > 0) {
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || fds[i].revents == 0)
                    continue;
                char buffer[4096];
                // A terminal whose last writer has gone reads as an error (EIO).
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n <= 0) {
                    // poll() skips negative descriptors, so a finished stream no longer wakes the
                    // loop.
                    fds[i].fd = -1;
                    --open;
                } else {
                    into[i]->append(buffer, n);
                }
            }
        }
        int status = 0;
        // A child ended by a signal has no exit code and leaves result.status at its initial
        // value.
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.status = WEXITSTATUS(status);
    }
    ::close(out[0]);
    ::close(err[0]);
    return result;
}

CliResult RunCli(const QStringList& arguments, ErrorStream errorStream)
{
    std::vector<QByteArray> bytes;
    for (const QString& a : arguments)
        bytes.push_back(a.toUtf8());
    return RunCliBytes(bytes, errorStream);
}

bool ExistsBytes(const QByteArray& path)
{
    struct stat info {};
    // lstat() doesn't follow links, so a dangling link counts as existing.
    return ::lstat(path.constData(), &info) == 0;
}

QByteArray ReadBytes(const QByteArray& path)
{
    QByteArray contents;
    const int fd = ::open(path.constData(), O_RDONLY);
    // A file that can't be opened gives the same empty result as an empty file.
    if (fd < 0)
        return contents;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        contents.append(buffer, n);
    ::close(fd);
    return contents;
}

std::vector<QByteArray> ListBytes(const QByteArray& folder)
{
    std::vector<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // readdir() promises no order, so the names are sorted to make comparisons repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace frameloom::test
