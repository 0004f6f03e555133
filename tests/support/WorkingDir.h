#pragma once
// Runs a test in another working directory and returns to the previous one
// when it goes out of scope: the client reads img/ and sound/ and writes
// data.txt and CrashReport.txt where it runs.

#include <string>

namespace TestSupport {

class WorkingDir {
public:
    explicit WorkingDir(const std::string& dir);
    ~WorkingDir();
    WorkingDir(const WorkingDir&) = delete;
    WorkingDir& operator=(const WorkingDir&) = delete;

    const std::string& path() const { return dir_; }

private:
    std::string dir_;
    std::string previous_;
};

}  // namespace TestSupport
