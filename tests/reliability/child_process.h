#pragma once

// Runs a program of the build as a child process under limits the test sets:
// a file size limit (RLIMIT_FSIZE, with SIGXFSZ at its default: a program
// that does not ignore it dies of a write past the limit), an address space
// limit that keeps a runaway child from taking the machine, and a watchdog.
// Reports how it ended, what it printed and its peak resident memory.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace frameloom::reliability {

struct ChildRun {
    bool started = false;
    bool exited = false;  // ended by exit, with status
    int status = -1;
    int signal = 0;          // the signal that ended it, when it did not exit
    bool timedOut = false;   // killed by the watchdog
    QByteArray output;       // stdout and stderr together
    long peakKilobytes = 0;  // ru_maxrss of the child
    double seconds = 0;      // from start to end
    QString Output() const { return QString::fromLocal8Bit(output); }
};

struct ChildLimits {
    rlim_t fileSizeBytes = RLIM_INFINITY;
    rlim_t addressSpaceBytes = RLIM_INFINITY;
    std::chrono::seconds timeout{120};
    QString workingFolder;  // empty: the test's own
};

inline ChildRun RunChild(const QString& program, const QStringList& arguments, const ChildLimits& limits = {})
{
    ChildRun run;
    std::vector<QByteArray> argumentBytes{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        argumentBytes.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& bytes : argumentBytes)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);
    const QByteArray folder = QFile::encodeName(limits.workingFolder);

    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return run;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return run;
    }
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        if (!folder.isEmpty() && ::chdir(folder.constData()) != 0)
            ::_exit(126);
        ::signal(SIGXFSZ, SIG_DFL);  // whatever the test runner has
        const rlimit size{limits.fileSizeBytes, limits.fileSizeBytes};
        ::setrlimit(RLIMIT_FSIZE, &size);
        const rlimit space{limits.addressSpaceBytes, limits.addressSpaceBytes};
        ::setrlimit(RLIMIT_AS, &space);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    run.started = true;
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + limits.timeout;
    char buffer[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(child, SIGKILL);
            run.timedOut = true;
            break;
        }
        pollfd waiting{pipeEnds[0], POLLIN, 0};
        if (::poll(&waiting, 1, int(left.count())) <= 0)
            continue;
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        run.output.append(buffer, qsizetype(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.peakKilobytes = usage.ru_maxrss;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

}  // namespace frameloom::reliability
