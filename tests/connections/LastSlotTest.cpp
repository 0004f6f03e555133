// The last free slot of a full server against another host's attack, over
// real ENet on loopback: the real server program with 11 players in, and
// from 127.0.0.2 (Linux routes all of 127.0.0.0/8 to the loopback device)
// either a steady flood of connect requests that never complete, or peers
// that complete the handshake, never say hello and come back whenever they
// are dismissed. Real players then try for the slot one after another.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/PacedClients.h"
#include "support/ServerProcess.h"
#include "support/net/HalfOpenRequests.h"

using namespace std::chrono_literals;
using TestSupport::HalfOpenRequests;
using TestSupport::PacedClients;
using TestSupport::RawClient;
using TestSupport::ServerProcess;

namespace {

using Steady = std::chrono::steady_clock;

constexpr const char* OtherHost = "127.0.0.2";
constexpr int PlayersIn = 11;
constexpr int Tries = 5;
constexpr double FewSeconds = 5.0;

double secondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

std::string formatTimes(const std::vector<double>& times) {
    std::string text;
    char one[16];
    for (double t : times) {
        std::snprintf(one, sizeof one, " %.3f", t);
        text += one;
    }
    return text;
}

class LastSlot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isListening());
        for (int i = 0; i < PlayersIn; ++i) {
            ASSERT_NE(clients.join("P" + std::to_string(i)), nullptr);
        }
    }

    // Each player tries once the attack has had the last slot for lead and
    // holds() says it has it, and leaves once in: the times to get in, -1
    // for one that did not.
    std::vector<double> timesToGetIn(std::chrono::milliseconds lead, const std::function<bool()>& holds) {
        std::vector<double> times;
        for (int i = 0; i < Tries; ++i) {
            clients.pump([] { return false; }, lead);
            EXPECT_TRUE(clients.pump(holds, 10s)) << "the attack holds the slot before player " << i << " tries";
            const std::string name = "Real" + std::to_string(i);
            const auto start = Steady::now();
            RawClient* player = clients.join(name, 10s);
            times.push_back(player ? secondsSince(start) : -1.0);
            if (!player) {
                continue;
            }
            EXPECT_LT(player->peerId(), 12u) << "a player's id stays below the cap";
            player->disconnectNow();
            const std::string gone = "Player (" + name + ") disconected.";
            EXPECT_TRUE(clients.pump([&] { return server.process().output().find(gone) != std::string::npos; }, 5s));
        }
        return times;
    }

    void expectPlayersIn(const std::vector<double>& times) {
        for (double t : times) {
            EXPECT_GE(t, 0.0) << "a player got in";
            EXPECT_LT(t, FewSeconds);
        }
        for (int i = 0; i < PlayersIn; ++i) {
            EXPECT_FALSE(clients.clients[i]->wasDisconnected()) << "P" << i << " is still in";
        }
    }

    ServerProcess server{TestSupport::makeTempDir()};
    PacedClients clients{server.port()};
};

}  // namespace

TEST_F(LastSlot, AFloodOfHalfOpenRequestsCannotShutIt) {
    constexpr double PerSecond = 100.0;
    HalfOpenRequests flood(server.port(), 16, OtherHost);
    const auto floodStart = Steady::now();
    clients.eachRound = [&] {
        while (static_cast<double>(flood.sent()) < 1.0 + PerSecond * secondsSince(floodStart)) {
            flood.request();
        }
    };
    const auto times = timesToGetIn(500ms, [] { return true; });
    const double rate = static_cast<double>(flood.sent()) / secondsSince(floodStart);
    clients.eachRound = nullptr;

    expectPlayersIn(times);
    EXPECT_GE(rate, PerSecond * 0.9);
    std::printf("[ figures  ] 11 players in, %.0f half-open requests a second from another host: %d players got in "
                "after%s s\n",
                rate, Tries, formatTimes(times).c_str());
}

TEST_F(LastSlot, ChurningSilentPeersCannotShutIt) {
    std::vector<std::unique_ptr<RawClient>> churners;
    for (int i = 0; i < 12; ++i) {
        churners.push_back(std::make_unique<RawClient>(OtherHost));
        churners.back()->connect(server.port());
    }
    int returns = 0;
    const auto churnStart = Steady::now();
    clients.eachRound = [&] {
        for (auto& churner : churners) {
            churner->service();
            if (churner->wasDisconnected()) {
                churner->connect(server.port());
                ++returns;
            }
        }
    };
    // A silent peer is in the last slot, as the server sees it.
    const auto oneHolds = [&] { return server.connectedPeers() == 12; };
    const auto times = timesToGetIn(0ms, oneHolds);
    const double churnSeconds = secondsSince(churnStart);
    clients.eachRound = nullptr;

    expectPlayersIn(times);
    std::printf("[ figures  ] 11 players in, 12 silent peers from another host coming back %.1f times a second: %d "
                "players got in after%s s\n",
                returns / churnSeconds, Tries, formatTimes(times).c_str());
}
