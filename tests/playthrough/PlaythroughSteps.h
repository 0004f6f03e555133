#pragma once
// Steps the real-client playthroughs share: a client whose connect-screen
// fields are remembered from an earlier start (three ENTERs connect it to the
// test's server), the lobby on its screen, and a scripted peer beside it.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/ClientDriver.h"
#include "support/net/RawClient.h"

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

// The room's clear colour at the top edge, once the cover has gone.
inline bool lobbyShown(const TestSupport::Screenshot& shot) {
    const uint8_t* p = shot.at(shot.width / 2, shot.height - 6);
    return std::abs(p[0] - 116) <= 10 && std::abs(p[1] - 69) <= 10 && std::abs(p[2] - 17) <= 10;
}

// Services the scripted peer, so it keeps everything the server sends, until
// done holds or time is up.
inline bool serviceUntil(TestSupport::RawClient& peer, const std::function<bool()>& done,
                         std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        peer.service();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace Playthrough
