// Twelve scripted players through two whole matches against the real server
// program, built with the sanitizers, on a clean link and behind a lossy,
// slow one. The players walk off the deck, so the game's own rules end each
// match: every fall costs a hit point, and once all are dead the match is
// over. Leak checking is on for the server; a finding, a leak or a crash
// shows in its exit status or its output.

#include <gtest/gtest.h>

#include <enet/enet.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "Globals.h"
#include "support/ChildProcess.h"
#include "support/ScriptedPlayer.h"
#include "support/ServerProcess.h"
#include "support/UdpRelay.h"

using namespace std::chrono_literals;
using TestSupport::PlayerReport;

namespace {

constexpr int Players = 12;
constexpr int Matches = 2;
constexpr int32_t PlayerType = 0;
constexpr uint32_t Seed = 29;
constexpr uint32_t RelaySeed = 31;
// An extrapolating client's error at the 95th percentile of keyframes, in
// world units: below 0.8 on a clean link and 0.9 on the lossy one (a fall off
// the edge begins unforeseen); the deck is 39 units wide.
constexpr float KeyframeErrorBound = 1.25f;

// What only one of the two sets holds, as "+id" and "-id".
std::string difference(const std::set<uint32_t>& mine, const std::set<uint32_t>& theirs) {
    std::ostringstream out;
    for (uint32_t id : mine) {
        if (!theirs.count(id)) {
            out << " +" << id;
        }
    }
    for (uint32_t id : theirs) {
        if (!mine.count(id)) {
            out << " -" << id;
        }
    }
    return out.str();
}

class WholeMatches : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(enet_initialize(), 0); }
    void TearDown() override { enet_deinitialize(); }

    // The server with leak checking forced on and every finding fatal.
    static std::vector<std::string> serverEnvironment() {
        return {"ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0",
                std::string("LSAN_OPTIONS=") + BRINDLEMOOR_LSAN_OPTIONS};
    }

    static std::vector<PlayerReport> play(uint16_t port) {
        TestSupport::SwarmOptions options;
        options.port = port;
        options.players = Players;
        options.matches = Matches;
        options.style = TestSupport::PlayStyle::Reckless;
        options.duration = 160s;  // a stuck match fails here, not at ctest's time-out
        options.seed = Seed;
        const auto reports = TestSupport::runScriptedPlayers(options);
        std::fputs(TestSupport::formatReports(reports).c_str(), stdout);
        return reports;
    }

    static void expectWholeMatches(const std::vector<PlayerReport>& reports) {
        ASSERT_EQ(reports.size(), static_cast<size_t>(Players));
        for (const PlayerReport& r : reports) {
            SCOPED_TRACE(r.name);
            EXPECT_TRUE(r.connected);
            EXPECT_EQ(r.disconnects, 0);
            EXPECT_EQ(r.undecoded, 0);
            // Lobby, arena, and back to the lobby after each game over.
            ASSERT_GE(r.matches.size(), static_cast<size_t>(Matches));
            ASSERT_GE(r.levels.size(), 5u);
            const std::vector<int32_t> expected = {CoglingGame::WaitLevelId, CoglingGame::FightLevelId,
                                                   CoglingGame::WaitLevelId, CoglingGame::FightLevelId,
                                                   CoglingGame::WaitLevelId};
            EXPECT_EQ(std::vector<int32_t>(r.levels.begin(), r.levels.begin() + 5), expected);
            for (int m = 0; m < Matches; ++m) {
                EXPECT_EQ(r.matches[m].statistics, 1) << "match " << m + 1;
                EXPECT_EQ(r.matches[m].waveGaps, 0) << "match " << m + 1;
                EXPECT_GE(r.matches[m].lastWave, 1) << "match " << m + 1;
            }
            // No ghost: everybody in the lobby knew every player and only
            // them when each match began, and does again now.
            for (int known : r.lobbyPlayersAtStart) {
                EXPECT_EQ(known, Players);
            }
            EXPECT_EQ(r.lobbyPlayersNow, Players);
            EXPECT_EQ(r.playerCount, Players);
            // Every reliable message arrived, once and in its order.
            EXPECT_EQ(r.duplicateCreates, 0);
            // An object made and gone within one server tick is announced
            // only by its removal, to everyone alike; a lost create would
            // show here as one player's surplus.
            EXPECT_EQ(r.unknownRemovals, reports.front().unknownRemovals);
            EXPECT_GE(r.created.count(PlayerType) ? r.created.at(PlayerType) : 0, Players);
            EXPECT_GT(r.created.size(), 2u) << "enemies or shots besides the players";
            EXPECT_LT(TestSupport::keyframeErrorShare(r, 0.95), KeyframeErrorBound);
            // Everybody played both matches from the first tick to the last:
            // all saw the same objects come and go.
            ASSERT_GE(r.arenas.size(), static_cast<size_t>(Matches));
            for (int m = 0; m < Matches; ++m) {
                EXPECT_EQ(difference(r.arenas[m].created, reports.front().arenas[m].created), "")
                    << "created in match " << m + 1;
                EXPECT_EQ(difference(r.arenas[m].removed, reports.front().arenas[m].removed), "")
                    << "removed in match " << m + 1;
            }
        }
    }

    static void printFigures(const char* run, const std::vector<PlayerReport>& reports) {
        double down = 0, up = 0, packetsDown = 0, packetsUp = 0;
        int disconnects = 0;
        int32_t waves = 0;
        std::set<int32_t> kinds;
        for (const PlayerReport& r : reports) {
            const double s = r.seconds > 0.0 ? r.seconds : 1.0;
            down += r.bytesReceived / s;
            up += r.bytesSent / s;
            packetsDown += r.packetsReceived / s;
            packetsUp += r.packetsSent / s;
            disconnects += r.disconnects;
            for (const auto& match : r.matches) {
                waves = std::max(waves, match.lastWave);
            }
            for (const auto& [type, count] : r.created) {
                kinds.insert(type);
            }
        }
        const double n = reports.empty() ? 1.0 : static_cast<double>(reports.size());
        std::ostringstream out;
        out << "[ figures  ] " << run << ": " << reports.size() << " players, matches of";
        if (!reports.empty()) {
            for (const auto& match : reports.front().matches) {
                out << ' ' << match.seconds << " s";
            }
        }
        out << "; per client " << down / n << " B/s down, " << up / n << " B/s up, " << packetsDown / n
            << " packets/s down, " << packetsUp / n << " up; " << disconnects << " disconnects; up to wave " << waves
            << "; type ids seen:";
        for (int32_t kind : kinds) {
            out << ' ' << kind;
        }
        std::puts(out.str().c_str());
    }

    // SIGTERM: exit 0 with nothing from the sanitizers.
    static void expectSilentExit(TestSupport::ServerProcess& server) {
        server.process().sendSignal(SIGTERM);
        EXPECT_EQ(server.process().waitForExit(30s), std::optional<int>(0)) << server.process().output();
        const std::string& output = server.process().output();
        EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
        EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
    }

    // All gone, then a silent exit.
    static void expectCleanStop(TestSupport::ServerProcess& server) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (server.departures() < static_cast<size_t>(Players) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_EQ(server.departures(), static_cast<size_t>(Players)) << server.process().output();
        expectSilentExit(server);
    }
};

}  // namespace

TEST_F(WholeMatches, TwelvePlayersPlayTwoMatchesAndAllComeBackToTheLobby) {
    TestSupport::ServerProcess server(TestSupport::makeTempDir(), Players, serverEnvironment());
    ASSERT_TRUE(server.isListening());
    const auto reports = play(server.port());
    printFigures("clean link", reports);
    expectWholeMatches(reports);
    expectCleanStop(server);
}

TEST_F(WholeMatches, TwelvePlayersPlayTwoMatchesBehindALossySlowLink) {
    TestSupport::ServerProcess server(TestSupport::makeTempDir(), Players, serverEnvironment());
    ASSERT_TRUE(server.isListening());
    // 5 % lost each way, the rest 100 ms +- 20 ms late.
    const TestSupport::LinkDirection link{0.05, 100.0, 20.0};
    std::vector<PlayerReport> reports;
    {
        TestSupport::UdpRelay relay(server.port(), link, link, RelaySeed);
        ASSERT_NE(relay.port(), 0);
        reports = play(relay.port());
        const auto toServer = relay.toServer();
        const auto toClients = relay.toClients();
        std::printf("[ figures  ] relay: to the server %llu passed %llu lost, to the clients %llu passed %llu lost\n",
                    static_cast<unsigned long long>(toServer.forwarded),
                    static_cast<unsigned long long>(toServer.dropped),
                    static_cast<unsigned long long>(toClients.forwarded),
                    static_cast<unsigned long long>(toClients.dropped));
    }
    printFigures("5 % loss, 100 +- 20 ms each way", reports);
    expectWholeMatches(reports);
    expectCleanStop(server);
}

#ifdef BRINDLEMOOR_LEAK_PRELOAD
// The server's leak check is on in these runs: one lost allocation fails
// both checks of the clean stop that the runs above expect.
TEST_F(WholeMatches, ALeakInTheServerFailsTheCleanStop) {
    auto environment = serverEnvironment();
    environment.push_back(std::string("LD_PRELOAD=") + BRINDLEMOOR_LEAK_PRELOAD);
    TestSupport::ServerProcess server(TestSupport::makeTempDir(), Players, environment);
    ASSERT_TRUE(server.isListening()) << server.process().output();
    server.process().sendSignal(SIGTERM);
    const auto status = server.process().waitForExit(30s);
    ASSERT_TRUE(status.has_value()) << server.process().output();
    EXPECT_NE(*status, 0);
    EXPECT_NE(server.process().output().find("LeakSanitizer"), std::string::npos) << server.process().output();
}
#endif
