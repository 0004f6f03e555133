/*
 * Switches the working directory of the whole process, all threads included, and aborts if it
 * cannot switch or return.
 */
#include "support/WorkingDir.h"

#include <unistd.h>

#include <cstdlib>

namespace TestSupport {

WorkingDir::WorkingDir(const std::string& dir) : dir_(dir) {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer) || chdir(dir.c_str()) != 0) {
        std::abort();
    }
    previous_ = buffer;
}

WorkingDir::~WorkingDir() {
    if (chdir(previous_.c_str()) != 0) {
        std::abort();
    }
}

}  // namespace TestSupport
