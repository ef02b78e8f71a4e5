#pragma once

// Permissions bind root only through other means; tests that check what a
// refused permission does run their body in a child process that, when the
// test runs as root (as CI does), first becomes the unprivileged user nobody.
// Folders the child must reach have to be open to others (0755).

#include <functional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace frameloom::test {

inline constexpr uid_t kNobody = 65534;

// body's return value (0..125) as the child's exit status; -1 when the child
// did not exit normally, 126 when it could not drop its privileges.
inline int RunUnprivileged(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(126);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace frameloom::test
