#pragma once
// A client whose connect-screen fields are remembered from an earlier start:
// three ENTERs connect it to the test's server.

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/ClientDriver.h"

namespace Playthrough {

// A fresh runtime folder whose data.txt names the player and the server.
inline std::string runtimeDirRemembering(const std::string& name, uint16_t port) {
    const std::string dir = TestSupport::makeRuntimeDir();
    std::ofstream(dir + "/data.txt") << name << "\n127.0.0.1\n" << port;
    return dir;
}

// Once the connect screen shows, confirms the three fields.
inline bool confirmRememberedFields(TestSupport::ClientDriver& driver, std::chrono::milliseconds patience) {
    if (!driver.waitFor([](const TestSupport::Screenshot& s) { return s.at(5, s.height - 6)[2] > 200; }, patience)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!driver.key("Return")) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return true;
}

}  // namespace Playthrough
