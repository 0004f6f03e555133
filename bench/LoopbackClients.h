#pragma once
// What the benchmarks that drive the server in this process through bare
// loopback clients share: waiting for the clients, and a firing input.

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "core/Bits.h"
#include "net/PacketWriter.h"
#include "net/PlayerInput.h"
#include "support/net/RawClient.h"

namespace BenchSupport {

inline bool allConnected(const std::vector<std::unique_ptr<TestSupport::RawClient>>& clients) {
    for (const auto& client : clients) {
        if (!client->isConnected()) {
            return false;
        }
    }
    return true;
}

// Ticks, with a short sleep for the sockets, until done or the time is up.
template <typename Tick, typename Done>
void pumpUntil(Tick tick, Done done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        tick();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// The fire button held, aimed at a point of the world.
inline std::vector<uint8_t> fireInput(uint8_t seq, float aimX, float aimY) {
    Kestrum::PlayerInput input;
    input.seq = seq;
    input.buttons = Kestrum::withBit(0, Kestrum::FireBit, true);
    input.aimX = aimX;
    input.aimY = aimY;
    Kestrum::PacketWriter writer;
    input.encode(writer);
    return {writer.data(), writer.data() + writer.length()};
}

}  // namespace BenchSupport
