// Scripted players against the real server program: they connect, say
// hello, ready up in the lobby, move into the arena together and play there
// at random; the server keeps them all and stops cleanly afterwards.

#include <gtest/gtest.h>

#include <enet/enet.h>

#include <csignal>
#include <cstdio>

#include "Globals.h"
#include "support/ChildProcess.h"
#include "support/ScriptedPlayer.h"
#include "support/ServerProcess.h"

using namespace std::chrono_literals;

namespace {

constexpr int32_t SlingshotShotType = 1;
constexpr int32_t PlayerType = 0;

class ScriptedPlayers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(enet_initialize(), 0); }
    void TearDown() override { enet_deinitialize(); }
};

}  // namespace

TEST_F(ScriptedPlayers, ThreeReadyUpPlayInTheArenaAndLeaveTheServerClean) {
    TestSupport::ServerProcess server(TestSupport::makeTempDir());
    ASSERT_TRUE(server.isListening());

    TestSupport::SwarmOptions options;
    options.port = server.port();
    options.players = 3;
    options.duration = 6s;
    options.seed = 17;
    const auto reports = TestSupport::runScriptedPlayers(options);
    std::fputs(TestSupport::formatReports(reports).c_str(), stdout);

    ASSERT_EQ(reports.size(), 3u);
    int shots = 0;
    for (const auto& r : reports) {
        EXPECT_TRUE(r.connected) << r.name;
        EXPECT_EQ(r.disconnects, 0) << r.name;
        EXPECT_EQ(r.undecoded, 0) << r.name;
        EXPECT_GE(r.readyToggles, 1) << r.name;
        // Lobby first, then the arena once all three were ready.
        const std::vector<int32_t> expected = {CoglingGame::WaitLevelId, CoglingGame::FightLevelId};
        EXPECT_EQ(r.levels, expected) << r.name;
        // The others' players (its own arrives with the level's objects too).
        EXPECT_GE(r.created.count(PlayerType) ? r.created.at(PlayerType) : 0, 2) << r.name;
        shots += r.created.count(SlingshotShotType) ? r.created.at(SlingshotShotType) : 0;
        EXPECT_GT(r.inputsSent, 10) << r.name;
        EXPECT_GT(r.bytesSent, 0u) << r.name;
        EXPECT_GT(r.bytesReceived, r.bytesSent) << r.name;
        EXPECT_GT(r.packetsReceived, 0u) << r.name;
    }
    EXPECT_GT(shots, 0) << "somebody fired in the arena";

    // The players left at once: the server sees each go, keeps no ghost, and
    // stops cleanly (its sanitizers would make any finding or leak a failure).
    for (const auto& r : reports) {
        EXPECT_TRUE(server.process().waitForOutput("Player (" + r.name + ") disconected", 10s))
            << server.process().output();
    }
    server.process().sendSignal(SIGTERM);
    EXPECT_EQ(server.process().waitForExit(20s), 0) << server.process().output();
}
