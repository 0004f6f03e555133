/*
 * Runs a program or a function in a forked child and gathers its standard output and error over
 * one pipe, beside helpers for the directories, environment and files such runs need. Both
 * constructors rest on forkWithPipe: the child carries on through their remaining lines and never
 * returns, while the parent returns at once. Output reaches output_ only when the parent waits or
 * asks for it. Once waitForExit has reaped the child, exited_ stops further signals.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace TestSupport {

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& arguments,
                           const std::string& workingDir, const std::vector<std::string>& extraEnvironment) {
    if (!forkWithPipe()) {
        return;
    }
    if (chdir(workingDir.c_str()) != 0) {
        _exit(127);
    }
    for (const auto& entry : extraEnvironment) {
        // putenv stores the pointer, not a copy, so each entry needs memory that outlives the
        // loop.
        putenv(strdup(entry.c_str()));
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
}

ChildProcess::ChildProcess(const std::function<int()>& body) {
    if (!forkWithPipe()) {
        return;
    }
    const int status = body();
    // _exit does not flush stdio, so text still buffered would be lost.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
}

// True only in the child. The parent gets false, whether or not the fork worked.
bool ChildProcess::forkWithPipe() {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    pid_ = fork();
    if (pid_ < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        return true;
    }
    // If the parent kept this end open, the pipe would never report its end when the child exits.
    close(fds[1]);
    outputFd_ = fds[0];
    fcntl(outputFd_, F_SETFL, O_NONBLOCK);
    return false;
}

ChildProcess::~ChildProcess() {
    // A reaped pid may belong to another process by now, hence the check of exited_. Waiting after
    // the kill leaves no zombie.
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (outputFd_ >= 0) {
        close(outputFd_);
    }
}

void ChildProcess::readAvailable() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(outputFd_, buffer, sizeof buffer);
        // 0 is the end of the pipe; an empty pipe gives -1, since reads do not block.
        if (n <= 0) {
            return;
        }
        output_.append(buffer, static_cast<size_t>(n));
    }
}

bool ChildProcess::waitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (output_.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd p{outputFd_, POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
        readAvailable();
        // The hang-up counts only after the read above, as the child may write the text and exit
        // between two polls.
        if (p.revents & (POLLHUP | POLLERR) && output_.find(text) == std::string::npos) {
            return false;
        }
    }
    return true;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exited_) {
        // A full pipe would block the child's writes, and it would never exit.
        readAvailable();
        const pid_t r = waitpid(pid_, &status_, WNOHANG);
        if (r == pid_) {
            exited_ = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    readAvailable();
    if (WIFEXITED(status_)) {
        return WEXITSTATUS(status_);
    }
    // A child ended by a signal gives the same empty result as a timeout.
    return std::nullopt;
}

void ChildProcess::sendSignal(int signal) {
    if (pid_ > 0 && !exited_) {
        kill(pid_, signal);
    }
}

const std::string& ChildProcess::output() {
    readAvailable();
    return output_;
}

std::vector<std::string> clientEnvironment() {
    std::vector<std::string> environment = {"ALSOFT_DRIVERS=null", std::string("LSAN_OPTIONS=") + BRINDLEMOOR_LSAN_OPTIONS};
    if (*BRINDLEMOOR_GL_PRELOAD) {
        environment.push_back(std::string("LD_PRELOAD=") + BRINDLEMOOR_GL_PRELOAD);
    }
    return environment;
}

std::string makeTempDir() {
    std::string pattern = "/tmp/brindlemoor-test-XXXXXX";
    // mkdtemp writes the unique name over the X's in pattern.
    if (!mkdtemp(pattern.data())) {
        std::abort();
    }
    return pattern;
}

uint16_t portInOutput(ChildProcess& child, std::chrono::milliseconds timeout) {
    // Waiting for a line end keeps the number from being read half written.
    if (!child.waitForOutput("\n", timeout)) {
        return 0;
    }
    const std::string& out = child.output();
    const size_t at = out.find("port ");
    return at == std::string::npos ? 0 : static_cast<uint16_t>(std::atoi(out.c_str() + at + 5));
}

std::string makeRuntimeDir() {
    const std::string dir = makeTempDir();
    for (const char* folder : {"img", "sound"}) {
        const std::string target = std::string(BRINDLEMOOR_RUN_DIR) + "/" + folder;
        if (symlink(target.c_str(), (dir + "/" + folder).c_str()) != 0) {
            std::abort();
        }
    }
    return dir;
}

std::string readFile(const std::string& path) {
    // A missing file gives an empty string, as an empty file does.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

}  // namespace TestSupport
