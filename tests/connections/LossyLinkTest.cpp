// Players behind a lossy, slow link (a relay on 127.0.0.1: 5 % of the
// datagrams lost each way, the rest 100 ms +- 20 ms late) against the real
// server program. A longer or harsher run, for instance ten minutes at 10 %:
//   BRINDLEMOOR_LOSSY_SECONDS=600 BRINDLEMOOR_LOSSY_LOSS=0.10 BRINDLEMOOR_LOSSY_PLAYERS=12
//   build-test/tests/test_connections --gtest_filter='LossyLink.Players*'
// (both on one command line).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/PacedClients.h"
#include "support/ServerProcess.h"
#include "support/UdpRelay.h"

using namespace std::chrono_literals;
using TestSupport::LinkDirection;
using TestSupport::PacedClients;
using TestSupport::ServerProcess;
using TestSupport::UdpRelay;

namespace {

// Fixed, so that the relay is seeded alike in every run; the timing of the real processes still
// varies.
constexpr uint32_t RelaySeed = 13;

// An unset and an empty variable both give the fallback. Text that does not begin with a number
// reads as 0, not as the fallback.
double setting(const char* name, double fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atof(value) : fallback;
}

// The loss is a fraction, not a percentage: 0.05 drops 5 % of the datagrams. The delay and its
// spread are in milliseconds and cannot be set from outside.
LinkDirection lossyLink() {
    return LinkDirection{setting("BRINDLEMOOR_LOSSY_LOSS", 0.05), 100.0, 20.0};
}

}  // namespace

TEST(LossyLink, PlayersStayConnectedOnALossySlowLink) {
    const auto seconds = std::chrono::milliseconds(static_cast<int64_t>(setting("BRINDLEMOOR_LOSSY_SECONDS", 30) * 1000));
    const int players = static_cast<int>(setting("BRINDLEMOOR_LOSSY_PLAYERS", 8));
    ServerProcess server(TestSupport::makeTempDir());
    ASSERT_TRUE(server.isListening());
    UdpRelay relay(server.port(), lossyLink(), lossyLink(), RelaySeed);
    ASSERT_NE(relay.port(), 0);
    PacedClients clients(relay.port());
    for (int i = 0; i < players; ++i) {
        ASSERT_NE(clients.join("P" + std::to_string(i), 20s), nullptr);
    }
    clients.play(seconds);

    EXPECT_EQ(clients.disconnectedCount(), 0u);
    EXPECT_EQ(server.departures(), 0u) << server.process().output();
    const auto up = relay.toServer();
    const auto down = relay.toClients();
    std::printf("[ figures  ] %d players (%u connection attempts), %.0f s at %.0f %% loss and 100 +- 20 ms each "
                "way: %zu dropped; datagrams to the server %llu passed %llu lost, to the clients %llu passed %llu "
                "lost\n",
                players, clients.attempts(), seconds.count() / 1000.0, lossyLink().loss * 100,
                clients.disconnectedCount(),
                static_cast<unsigned long long>(up.forwarded), static_cast<unsigned long long>(up.dropped),
                static_cast<unsigned long long>(down.forwarded), static_cast<unsigned long long>(down.dropped));
}

TEST(LossyLink, TwelvePlayersJoiningTogetherAllGetIn) {
    // Twelve fill the server: every request then finds it full.
    constexpr int Players = 12;
    constexpr int Rounds = 5;
    std::vector<std::string> names;
    for (int i = 0; i < Players; ++i) {
        names.push_back("P" + std::to_string(i));
    }
    std::string times;
    uint32_t attempts = 0;
    for (int round = 0; round < Rounds; ++round) {
        ServerProcess server(TestSupport::makeTempDir());
        ASSERT_TRUE(server.isListening());
        UdpRelay relay(server.port(), lossyLink(), lossyLink(), RelaySeed + round);
        PacedClients clients(relay.port());
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(clients.joinTogether(names, 15s)) << "round " << round;
        const double in = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        times += " " + std::to_string(in).substr(0, 4);
        attempts += clients.attempts();
    }
    std::printf("[ figures  ] %d players joining together behind the lossy link, all in after%s s (%u connection "
                "attempts in %d rounds)\n",
                Players, times.c_str(), attempts, Rounds);
}

TEST(LossyLink, VanishedPlayersAreDetectedInBoundedTime) {
    constexpr int Players = 4;
    ServerProcess server(TestSupport::makeTempDir());
    ASSERT_TRUE(server.isListening());
    UdpRelay relay(server.port(), lossyLink(), lossyLink(), RelaySeed);
    PacedClients clients(relay.port());
    for (int i = 0; i < Players; ++i) {
        ASSERT_NE(clients.join("P" + std::to_string(i), 20s), nullptr);
    }
    clients.play(2s);
    // Gone without a word: their hosts are destroyed.
    clients.clients.clear();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(clients.pump([&] { return server.departures() == Players; }, 40s)) << server.process().output();
    const double detected = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(detected, 32.0) << "the time-out maximum and a little";
    std::printf("[ figures  ] %d vanished players behind the lossy link all dropped after %.2f s\n", Players,
                detected);
}
