#pragma once

// Running a piece of a test in a child process: a watchdog there ends a call
// that would never return (so the test fails instead of hanging), and the
// child's own peak memory tells what a call asked for.

#include <cerrno>
#include <functional>
#include <iostream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs f in a child that a watchdog ends after the given seconds. The child's
// exit status (f's result), or -1 when it did not end by itself.
inline int runInChild(const std::function<int()>& f, unsigned seconds = 10)
{
    std::cout.flush();
    std::clog.flush();
    const pid_t child = fork();
    if (child == 0)
    {
        alarm(seconds);
        _exit(f());
    }
    if (child < 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How much the peak memory of a child grew while it ran f, in MB; -1 when the
// child did not end by itself.
inline long peakMemoryGrowthMB(const std::function<void()>& f, unsigned seconds = 30)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const int status = runInChild(
        [&] {
            close(fds[0]);
            rusage before, after;
            getrusage(RUSAGE_SELF, &before);
            f();
            getrusage(RUSAGE_SELF, &after);
            const long grown = (after.ru_maxrss - before.ru_maxrss) / 1024;
            return write(fds[1], &grown, sizeof grown) == static_cast<ssize_t>(sizeof grown) ? 0 : 1;
        },
        seconds);
    close(fds[1]);
    long grown = -1;
    if (status != 0 || read(fds[0], &grown, sizeof grown) != static_cast<ssize_t>(sizeof grown))
        grown = -1;
    close(fds[0]);
    return grown;
}
