#ifndef TESTS_TIME_LIMIT_H
#define TESTS_TIME_LIMIT_H

// Whether a call returns within a time limit. It runs in a child process,
// a copy of the test that is killed once the limit is past, so that a call
// that never returns fails its test instead of holding the whole run. The
// child's standard error stream is dropped and what it changes stays in
// it: the test makes the call again, once it is known to return, to judge
// what it does.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

template <class F>
testing::AssertionResult returns_within(int seconds, F call)
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return testing::AssertionFailure() << "no child process";
    if (pid == 0) {
        if (std::freopen("/dev/null", "w", stderr) == nullptr) std::_Exit(2);
        call();
        std::_Exit(0);
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return testing::AssertionFailure() << "did not return within " << seconds << " s";
        }
        usleep(2000);
    }
    if (WIFSIGNALED(status))
        return testing::AssertionFailure() << "ended by signal " << WTERMSIG(status);
    return testing::AssertionSuccess();
}

#endif
