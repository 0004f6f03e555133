/*
 * Steps a server and its clients by turns on the calling thread, so neither side advances unless a
 * test pumps. The waits of join, send and idle all go through pump. The free functions then look
 * through the packets stored in a client's received list.
 */
#include "support/GameLoopback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "net/Channels.h"
#include "net/ObjectMessages.h"

namespace TestSupport {

GameLoopback::GameLoopback(int32_t playerCap) : server(0, playerCap) {
    server.init();
}

// Asks done before the clock, so a condition that already holds succeeds without a round, and one
// met in the last round still counts after the deadline.
bool GameLoopback::pump(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        server.update();
        for (auto& client : clients) {
            client->service();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Since done runs once before each round, it doubles as the counter: idle(2) sees 1, 0, then -1,
// which makes two rounds within pump's default limit.
void GameLoopback::idle(int rounds) {
    int left = rounds;
    pump([&] { return --left < 0; });
}

// Returns before the connection is up. The reference survives later connects because the vector
// holds pointers, not the clients themselves.
RawClient& GameLoopback::connect(uint16_t via) {
    clients.push_back(std::make_unique<RawClient>());
    RawClient& client = *clients.back();
    client.connect(via ? via : static_cast<uint16_t>(server.port()));
    return client;
}

RawClient& GameLoopback::join(const std::string& name, uint16_t via) {
    RawClient& client = connect(via);
    // EXPECT_TRUE does not end the test, so after a time-out the remaining steps still run and the
    // caller still gets the client.
    EXPECT_TRUE(pump([&] { return client.isConnected(); }));
    client.send(Kestrum::HelloChannel, Bytes(name.begin(), name.end()), ENET_PACKET_FLAG_RELIABLE);
    EXPECT_TRUE(pump([&] { return !client.on(Kestrum::ObjectChannel, Kestrum::LevelChange::Length).empty(); }));
    return client;
}

void GameLoopback::send(RawClient& client, uint8_t channel, const Bytes& bytes) {
    client.send(channel, bytes, ENET_PACKET_FLAG_RELIABLE);
    // Enough rounds for the packet to arrive and its answers to come back.
    idle(20);
}

std::vector<Bytes> packetsOn(const RawClient& client, uint8_t channel) {
    std::vector<Bytes> packets;
    for (const auto& packet : client.received) {
        if (packet.channel == channel) {
            packets.push_back(packet.bytes);
        }
    }
    return packets;
}

std::vector<std::pair<uint8_t, std::string>> textLines(const RawClient& client) {
    std::vector<std::pair<uint8_t, std::string>> lines;
    for (const Bytes& bytes : packetsOn(client, Kestrum::TextChannel)) {
        // The style byte must exist before it is read; a packet of one byte gives an empty line.
        if (!bytes.empty()) {
            lines.emplace_back(bytes[0], std::string(bytes.begin() + 1, bytes.end()));
        }
    }
    return lines;
}

bool received(const RawClient& client, uint8_t channel, const Bytes& bytes) {
    const auto packets = packetsOn(client, channel);
    return std::find(packets.begin(), packets.end(), bytes) != packets.end();
}

bool hasText(const RawClient& client, ::CoglingGame::TextStyle style, const std::string& line) {
    for (const auto& [kind, body] : textLines(client)) {
        if (kind == static_cast<uint8_t>(style) && body == line) {
            return true;
        }
    }
    return false;
}

}  // namespace TestSupport
