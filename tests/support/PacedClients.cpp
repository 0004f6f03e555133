/*
 * Runs a group of clients against the server at port_, first joining them and then having them
 * send input at a steady real-time rate. joinTogether waits through pump, which calls eachRound
 * before servicing the clients; play has its own timed loop and does not call it. The round and
 * sequence counters belong to the group, so all connected clients send the same input in a round.
 */
#include "support/PacedClients.h"

#include <algorithm>
#include <thread>

#include "net/Channels.h"
#include "net/ObjectMessages.h"

namespace TestSupport {

namespace {

using Steady = std::chrono::steady_clock;
constexpr auto Round = std::chrono::microseconds(16667);
constexpr uint8_t SeqCount = 60;
constexpr uint8_t SendPeriod = 2;
constexpr uint8_t LeftButton = 0x01;
constexpr uint8_t RightButton = 0x02;

}  // namespace

RawClient* PacedClients::join(const std::string& name, std::chrono::milliseconds limit) {
    return joinTogether({name}, limit) ? clients.back().get() : nullptr;
}

bool PacedClients::joinTogether(const std::vector<std::string>& names, std::chrono::milliseconds limit) {
    // Only clients from this index on are waited for; earlier ones are still serviced. After a
    // time-out the new ones stay in the list and in the totals below.
    const size_t first = clients.size();
    for (const std::string& name : names) {
        clients.push_back(std::make_unique<RawClient>());
        // Needed while inLobby looks for the level change among the received packets.
        clients.back()->keepPackets = true;
        clients.back()->joinRetrying(port_, std::vector<uint8_t>(name.begin(), name.end()));
    }
    const auto inLobby = [](const auto& client) {
        return !client->on(Kestrum::ObjectChannel, Kestrum::LevelChange::Length).empty();
    };
    if (!pump([&] { return std::all_of(clients.begin() + first, clients.end(), inLobby); }, limit)) {
        return false;
    }
    for (size_t i = first; i < clients.size(); ++i) {
        clients[i]->joined();
        // What a long run receives is counted, not kept.
        clients[i]->keepPackets = false;
    }
    return true;
}

bool PacedClients::pump(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = Steady::now() + limit;
    while (!done()) {
        if (Steady::now() > deadline) {
            return false;
        }
        if (eachRound) {
            eachRound();
        }
        for (auto& client : clients) {
            client->service();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void PacedClients::sendInput(RawClient& client) {
    // Walks left for a second, then right, so the state keeps changing.
    const uint8_t buttons = (round_ / 60) % 2 == 0 ? LeftButton : RightButton;
    // Flag 0 sends unreliably: a lost state is not repeated, and the next one takes its place.
    client.send(Kestrum::StateChannel, {seq_, buttons}, 0);
}

void PacedClients::play(std::chrono::milliseconds duration) {
    const auto start = Steady::now();
    auto next = start;
    while (Steady::now() - start < duration) {
        for (auto& client : clients) {
            client->service();
        }
        if (round_ % SendPeriod == 0) {
            // Advances by the rounds between sends and wraps below 60, so 58 is followed by 0.
            seq_ = static_cast<uint8_t>((seq_ + SendPeriod) % SeqCount);
            for (auto& client : clients) {
                if (client->isConnected()) {
                    sendInput(*client);
                }
            }
        }
        ++round_;
        // Adding to the planned time, not to the current one, keeps delays from piling up: after a
        // late round the next sleeps are shorter or skipped.
        next += Round;
        std::this_thread::sleep_until(next);
    }
}

uint32_t PacedClients::attempts() const {
    uint32_t n = 0;
    for (const auto& client : clients) {
        n += client->attempts();
    }
    return n;
}

size_t PacedClients::disconnectedCount() const {
    size_t n = 0;
    for (const auto& client : clients) {
        n += client->wasDisconnected() ? 1 : 0;
    }
    return n;
}

}  // namespace TestSupport
