#pragma once
// A real brindlemoor-server child process listening on a free UDP port, for
// tests that drive the real programs. The port is probed, then handed to the
// server; should another process take it in between, the next port is tried.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace TestSupport {

class ServerProcess {
public:
    explicit ServerProcess(const std::string& workingDir, int playerCap = 12,
                           const std::vector<std::string>& extraEnvironment = {});

    // The server printed its port: its host is up.
    bool isListening() const { return port_ != 0; }
    uint16_t port() const { return port_; }
    ChildProcess& process() { return *process_; }
    // Departure lines of players the server has printed so far: a joining
    // client let go before its hello, which then tries again, is none.
    size_t departures();
    // Peers connected now, by the server's connect and departure lines.
    size_t connectedPeers();

private:
    std::unique_ptr<ChildProcess> process_;
    uint16_t port_ = 0;
};

// A UDP port that was free a moment ago, or 0.
uint16_t freeUdpPort();

}  // namespace TestSupport
