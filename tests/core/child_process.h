#pragma once
// Runs a check in a child process, so that process-wide settings (a user id,
// a file-size limit) never reach the rest of the tests.

#include <cstdio>
#include <functional>
#include <vector>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// The user the permission checks run as when the tests run as root, whose
// access overrides would hide them.
inline constexpr uid_t unprivileged_user = 65534;

// Returns the check's result (0 for success) or 128 + the signal that ended it.
// The unprivileged child may be given supplementary groups, as a member of a
// group that shares files.
inline int run_in_child(const std::function<int()>& check, bool unprivileged = false,
                        const std::vector<gid_t>& groups = {}) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (unprivileged && ::geteuid() == 0) {
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(unprivileged_user) != 0 ||
                ::setuid(unprivileged_user) != 0)
                ::_exit(120);
        }
        const int result = check();
        std::fflush(nullptr);
        ::_exit(result);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}
