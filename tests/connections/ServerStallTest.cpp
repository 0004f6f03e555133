// The real server program stopped for a second while its players keep
// sending input: the loop drops the stall, and the inputs that piled up are
// the server's doing, not the players'. A client that really floods is
// still disconnected.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "net/Channels.h"
#include "support/ChildProcess.h"
#include "support/PacedClients.h"
#include "support/ServerProcess.h"

using namespace std::chrono_literals;
using TestSupport::PacedClients;
using TestSupport::RawClient;
using TestSupport::ServerProcess;

namespace {

constexpr int Players = 12;
constexpr int FloodInputs = 40;

}  // namespace

TEST(ServerStall, ASecondsStallOfTheServerKeepsEveryPlayerAndAFloodIsStillDropped) {
    // Room for the flooder beside the players.
    ServerProcess server(TestSupport::makeTempDir(), Players + 1);
    ASSERT_TRUE(server.isListening());
    PacedClients players(server.port());
    for (int i = 0; i < Players; ++i) {
        ASSERT_NE(players.join("P" + std::to_string(i)), nullptr);
    }
    players.play(1s);

    // Stopped, as a busy or swapping host stops it; the players go on.
    server.process().sendSignal(SIGSTOP);
    players.play(1s);
    server.process().sendSignal(SIGCONT);
    players.play(3s);
    EXPECT_EQ(players.disconnectedCount(), 0u);
    EXPECT_EQ(server.departures(), 0u) << server.process().output();

    // Forty inputs at once, long after the stall: the flood rule still holds.
    RawClient* flooder = players.join("Flood");
    ASSERT_NE(flooder, nullptr);
    for (int i = 0; i < FloodInputs; ++i) {
        flooder->send(Kestrum::StateChannel, {static_cast<uint8_t>((2 * i) % 60), 0x01}, 0);
    }
    EXPECT_TRUE(players.pump([&] { return flooder->wasDisconnected(); }, 5s));
    players.play(500ms);
    EXPECT_EQ(players.disconnectedCount(), 1u) << "only the flooder";
    EXPECT_EQ(server.departures(), 1u) << server.process().output();
}
