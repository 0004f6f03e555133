/*
 * Forks an Xvfb child, learns through a pipe which display number it chose and points DISPLAY at
 * it. The destructor first puts the environment back and then ends the child. An empty name_ marks
 * a start that did not succeed; DISPLAY is then left alone, but a child that was forked is still
 * ended and reaped.
 */
#include "support/PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace TestSupport {

PrivateDisplay::PrivateDisplay(std::chrono::milliseconds patience) {
    int ready[2];
    if (pipe(ready) != 0) {
        return;
    }
    // The server picks a free display and writes its number here once it
    // takes connections.
    const std::string readyFd = std::to_string(ready[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", readyFd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy of the write end closed, a child that exits early, as when exec
    // fails, ends the read below at once rather than after the whole patience.
    close(ready[1]);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{ready[0], POLLIN, 0};
        if (poll(&wait, 1, 50) <= 0) {
            continue;
        }
        char c = 0;
        if (read(ready[0], &c, 1) != 1) {
            break;
        }
        if (c == '\n') {
            break;
        }
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        return;
    }
    if (const char* display = std::getenv("DISPLAY")) {
        previous_ = display;
        hadPrevious_ = true;
    }
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
}

PrivateDisplay::~PrivateDisplay() {
    if (!name_.empty()) {
        if (hadPrevious_) {
            setenv("DISPLAY", previous_.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    // Up to 200 waits of 10 ms, so about two seconds to exit on SIGTERM before SIGKILL; waitpid
    // also reaps the child, so no zombie stays.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

}  // namespace TestSupport
