/*
 * Starts the server on a probed port and takes it as up once its output names that port; port_
 * stays 0 until then, which keeps the attempts going and makes isListening false. The peer counts
 * are also read from the output, by counting fixed phrases, so the texts here must match the
 * server's letter for letter.
 */
#include "support/ServerProcess.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace TestSupport {

namespace {

constexpr int Attempts = 5;
constexpr auto StartTimeout = std::chrono::seconds(20);

}  // namespace

uint16_t freeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        return 0;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the kernel choose a free one, which getsockname then reads back. Closing the
    // socket frees it again for the server.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

ServerProcess::ServerProcess(const std::string& workingDir, int playerCap,
                             const std::vector<std::string>& extraEnvironment) {
    for (int attempt = 0; attempt < Attempts && port_ == 0; ++attempt) {
        const uint16_t port = freeUdpPort();
        if (port == 0) {
            continue;
        }
        process_ = std::make_unique<ChildProcess>(
            BRINDLEMOOR_SERVER_PATH, std::vector<std::string>{std::to_string(port), std::to_string(playerCap)},
            workingDir, extraEnvironment);
        // Printed only once the host is up; a taken port ends the server first.
        if (process_->waitForOutput("Listening on port: " + std::to_string(port) + "\n", StartTimeout)) {
            port_ = port;
        }
    }
}

namespace {

size_t linesWith(const std::string& out, const std::string& text) {
    size_t n = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) {
        ++n;
    }
    return n;
}

// The server's own spelling.
const std::string DepartureLine = "disconected. ID: ";
// A peer let go before its hello named it.
const std::string NamelessDepartureLine = "Player () disconected. ID: ";

}  // namespace

// DepartureLine is also the tail of the nameless line, so it counts both kinds: 5 departures with
// 2 nameless leave 3.
size_t ServerProcess::departures() {
    const std::string& out = process_->output();
    return linesWith(out, DepartureLine) - linesWith(out, NamelessDepartureLine);
}

// Nameless departures are subtracted here too, since those peers were counted on connecting: 6
// connects and 5 departures leave 1.
size_t ServerProcess::connectedPeers() {
    const std::string& out = process_->output();
    return linesWith(out, "New client connected. ID: ") - linesWith(out, DepartureLine);
}

}  // namespace TestSupport
