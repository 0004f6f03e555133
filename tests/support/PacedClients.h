#pragma once
// Bare ENet clients playing against a server in another process (the real
// brindlemoor-server), paced like real clients: 60 rounds a second, each
// client servicing its host every round and sending its input every second
// round, as a player with send period 2 does. Every wait ends by itself.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/net/RawClient.h"

namespace TestSupport {

class PacedClients {
public:
    // Clients connect to port on 127.0.0.1 (the server, or a relay before it).
    explicit PacedClients(uint16_t port) : port_(port) {}

    // Connects, says hello and waits for the level change into the lobby,
    // trying again as a player would when an attempt fails or the connection
    // drops before that; null when it did not happen within limit.
    RawClient* join(const std::string& name, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // All of them at once, in the same way; false when not every one got
    // in within limit.
    bool joinTogether(const std::vector<std::string>& names, std::chrono::milliseconds limit);
    // Services every client until done holds or the time is up.
    bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Plays for duration at 60 rounds a second: every client that is still
    // connected walks left and right, one input every second round.
    void play(std::chrono::milliseconds duration);
    // One input from client, as play sends them.
    void sendInput(RawClient& client);

    size_t disconnectedCount() const;
    // Connection attempts of all clients: one each when no join had to try again.
    uint32_t attempts() const;
    std::vector<std::unique_ptr<RawClient>> clients;
    // Whatever else the test drives, run every round of pump and join.
    std::function<void()> eachRound;

private:
    uint16_t port_;
    uint32_t round_ = 0;
    uint8_t seq_ = 0;
};

}  // namespace TestSupport
