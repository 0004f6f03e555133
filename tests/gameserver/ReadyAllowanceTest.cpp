// How often a player may toggle ready, over real ENet on 127.0.0.1 with the
// game server in this process: every toggle at a hand's pace is told to
// everyone, a client toggling every tick is only slowed down, and a flood is
// cut to the allowance and its sender let go, while the others stay.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "CoglingGame.h"
#include "net/Channels.h"
#include "net/GameMessages.h"
#include "support/GameLoopback.h"

using namespace std::chrono_literals;
using Kestrum::EventChannel;
using TestSupport::Bytes;
using TestSupport::GameLoopback;
using TestSupport::RawClient;
using TestSupport::packetsOn;

namespace {

using Steady = std::chrono::steady_clock;
using Game = ::CoglingGame::CoglingGame;

// Counts only event packets of five bytes that start with 0; what else arrives on that channel is
// passed over.
size_t readyCounts(const RawClient& client) {
    size_t n = 0;
    for (const Bytes& bytes : packetsOn(client, EventChannel)) {
        n += bytes.size() == 5 && bytes[0] == 0 ? 1 : 0;
    }
    return n;
}

// Even numbers ask for ready and odd ones take it back, so each toggle in a run changes the state
// the one before asked for.
Bytes toggle(int i) {
    return ::CoglingGame::encodeReadyToggle(i % 2 == 0);
}

}  // namespace

TEST(ReadyAllowance, TogglesAtAHandsPaceAllGoOutAndEveryTickOnesAreOnlySlowed) {
    struct Case {
        const char* name;
        std::chrono::milliseconds interval;
        int toggles;
        bool refused;
    } cases[] = {
        // Faster than anyone presses F4, for three seconds.
        {"twenty a second", 50ms, 60, false},
        {"one every tick", 16ms, 180, true},
    };
    for (const Case& c : cases) {
        GameLoopback net;
        RawClient& ann = net.join("Ann");
        RawClient& bob = net.join("Bob");
        net.idle(20);
        // Joining sends events too; without this they would be counted as answers to the toggles.
        bob.received.clear();

        auto next = Steady::now();
        for (int i = 0; i < c.toggles; ++i) {
            ann.send(EventChannel, toggle(i), ENET_PACKET_FLAG_RELIABLE);
            // Stepping from the last due time, not from now, keeps a late round from stretching
            // the run: 60 toggles 50 ms apart still take three seconds.
            next += c.interval;
            net.pump([&] { return Steady::now() >= next; }, 1s);
        }
        // How many toggles are refused depends on timing, but each one is either told or dropped.
        // If 30 of 180 are dropped, the wait ends when bob has seen the other 150.
        ASSERT_TRUE(net.pump(
            [&] { return readyCounts(bob) + net.server.readyTogglesDropped() == static_cast<size_t>(c.toggles); }))
            << c.name;
        net.idle(20);

        EXPECT_EQ(net.server.readyTogglesDropped() > 0, c.refused) << c.name;
        EXPECT_TRUE(ann.isConnected()) << c.name;
        EXPECT_TRUE(bob.isConnected()) << c.name;
        std::printf("[ figures  ] ready toggles %s: %d sent, %zu told to everyone, %llu dropped\n", c.name,
                    c.toggles, readyCounts(bob), static_cast<unsigned long long>(net.server.readyTogglesDropped()));
    }
}

TEST(ReadyAllowance, AFloodIsCutToTheAllowanceAndItsSenderLetGo) {
    GameLoopback net;
    RawClient& ann = net.join("Ann");
    RawClient& bob = net.join("Bob");
    net.idle(20);
    bob.received.clear();

    constexpr int Flood = 2000;
    const auto start = Steady::now();
    for (int i = 0; i < Flood; ++i) {
        ann.send(EventChannel, toggle(i), ENET_PACKET_FLAG_RELIABLE);
    }
    ASSERT_TRUE(net.pump([&] { return ann.wasDisconnected(); }, 10s));
    const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
    // The client can learn of its disconnection before the server has let go of its record, so
    // this is a wait of its own.
    ASSERT_TRUE(net.pump([&] { return Game::peers().size() == 1; }));
    net.idle(20);

    const size_t told = readyCounts(bob);
    EXPECT_GE(told, Game::ReadyBurstToggles);
    // The most that can get through is the full burst, plus one toggle for every ReadyMsPerToggle
    // that passed while the flood ran, plus two to spare, one of them for the count sent when ann
    // leaves.
    EXPECT_LE(told, Game::ReadyBurstToggles + seconds * 1000 / Game::ReadyMsPerToggle + 2) << "and the departure's";
    EXPECT_GE(net.server.readyTogglesDropped(), Game::ReadyFloodToggles);
    EXPECT_TRUE(bob.isConnected());
    EXPECT_EQ(net.server.readyCount(), 0) << "the flooder's ready went with it";
    std::printf("[ figures  ] a flood of %d ready toggles: %zu told to everyone, %llu dropped, the sender let go "
                "after %.3f s\n",
                Flood, told, static_cast<unsigned long long>(net.server.readyTogglesDropped()), seconds);
}
