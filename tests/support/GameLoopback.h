#pragma once
// A real game server in this process with bare ENet clients beside it on
// 127.0.0.1: each round runs one server tick and services every client.
// Every wait ends by itself.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoglingGame.h"
#include "chat/ChatText.h"
#include "support/net/RawClient.h"

namespace TestSupport {

using Bytes = std::vector<uint8_t>;

class GameLoopback {
public:
    explicit GameLoopback(int32_t playerCap = 12);

    ::CoglingGame::CoglingGame server;
    std::vector<std::unique_ptr<RawClient>> clients;

    bool pump(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Rounds that must change nothing visible; always runs them all.
    void idle(int rounds);
    // To the server, or through whatever listens on via (a relay).
    RawClient& connect(uint16_t via = 0);
    // Connects, says hello and waits for the level change into the lobby.
    RawClient& join(const std::string& name, uint16_t via = 0);
    // Sends a packet and pumps until the server has taken it.
    void send(RawClient& client, uint8_t channel, const Bytes& bytes);
};

// What a client received on a channel, in arrival order.
std::vector<Bytes> packetsOn(const RawClient& client, uint8_t channel);
// The text lines a client received: style byte, then the text.
std::vector<std::pair<uint8_t, std::string>> textLines(const RawClient& client);
bool received(const RawClient& client, uint8_t channel, const Bytes& bytes);
// The client received this text line in this style.
bool hasText(const RawClient& client, ::CoglingGame::TextStyle style, const std::string& line);

}  // namespace TestSupport
