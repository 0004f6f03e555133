#pragma once
// Runs one of the project's programs as a child process for a test: its
// standard output is captured, every wait is bounded, and the child is
// killed when the test lets go of it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

class ChildProcess {
public:
    ChildProcess(const std::string& path, const std::vector<std::string>& arguments, const std::string& workingDir,
                 const std::vector<std::string>& extraEnvironment = {});
    // Forks and runs body in the child, whose result is its exit status; the
    // child ends without running the parent's exit handlers.
    explicit ChildProcess(const std::function<int()>& body);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    int pid() const { return pid_; }
    // Reads output until it contains text or the time is up.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout);
    // Exit status, or nothing when it did not end in time (or ended by a signal).
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    void sendSignal(int signal);
    const std::string& output();

private:
    // Forks with standard output and error on a pipe; true in the child.
    bool forkWithPipe();
    void readAvailable();

    int pid_ = -1;
    int outputFd_ = -1;
    bool exited_ = false;
    int status_ = 0;
    std::string output_;
};

// The number after "port " in a child's output, once its first line is out;
// 0 when none came in time.
uint16_t portInOutput(ChildProcess& child, std::chrono::milliseconds timeout);

// Environment for a client process under test: the null audio device, and
// the leak check's suppressions and resident GL driver (tests/CMakeLists.txt)
// also when the test program was started without ctest's environment.
std::vector<std::string> clientEnvironment();

// A fresh, empty directory under the system's temporary folder.
std::string makeTempDir();
// A fresh directory that sees the generated img/ and sound/ of the build's
// runtime folder, so a client can start there and leave its files behind
// without touching anyone else's.
std::string makeRuntimeDir();
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

}  // namespace TestSupport
