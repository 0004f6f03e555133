// One player floods the server with ready toggles, a thousand a tick for
// twenty seconds, while eleven others play. The game server runs its own
// loop on a thread of this process, so that each tick can be timed; the
// players are bare ENet clients paced like real ones, and the flooder has a
// thread of its own, as a hostile program would.

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "CoglingGame.h"
#include "net/Channels.h"
#include "support/PacedClients.h"

using namespace std::chrono_literals;
using TestSupport::PacedClients;
using TestSupport::RawClient;

namespace {

using Steady = std::chrono::steady_clock;

constexpr int Players = 11;
constexpr int TogglesPerTick = 1000;
constexpr auto FloodTime = 20s;
constexpr auto Round = std::chrono::microseconds(16667);
constexpr double TickBudgetMs = 1000.0 / 60.0;

struct TickSample {
    Steady::time_point end;
    double ms = 0.0;
    uint32_t bytesSent = 0;  // ENet's counter of the server's host so far
};

// The real game server, each tick timed. What it records is read once its
// loop has ended.
class TimedServer : public ::CoglingGame::CoglingGame {
public:
    TimedServer() : CoglingGame(0, Players + 1) {}

    void update() override {
        const auto start = Steady::now();
        CoglingGame::update();
        const auto end = Steady::now();
        samples.push_back({end, std::chrono::duration<double, std::milli>(end - start).count(),
                           host()->totalSentData});
    }

    std::vector<TickSample> samples;
    uint64_t toggles = 0;  // ready toggles that reached the game
    std::vector<std::string> departed;

protected:
    void onClientMessage(ENetPeer* peer, const uint8_t* data, size_t length) override {
        ++toggles;
        CoglingGame::onClientMessage(peer, data, length);
    }
    void onClientDisconnected(ENetPeer* peer) override {
        if (const Kestrum::PeerRecord* record = peerRecord(peer)) {
            departed.push_back(record->name);
        }
        CoglingGame::onClientDisconnected(peer);
    }
};

// The server's loop on a thread, ended however the test ends.
class ServerThread {
public:
    explicit ServerThread(TimedServer& server) : thread_([&server] { server.run(); }) {}
    ~ServerThread() { stop(); }
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    void stop() {
        if (thread_.joinable()) {
            Kestrum::Game::quit();
            thread_.join();
        }
    }
    // The thread's own CPU time so far.
    double cpuSeconds() {
        clockid_t clock{};
        timespec t{};
        if (pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 || clock_gettime(clock, &t) != 0) {
            return 0.0;
        }
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
    }

private:
    std::thread thread_;
};

double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

}  // namespace

TEST(ReadyFlood, AThousandTogglesATickDropNobodyElseAndTheTickKeepsItsBudget) {
    TimedServer server;
    ServerThread loop(server);
    const auto port = static_cast<uint16_t>(server.port());
    PacedClients players(port);
    PacedClients flooding(port);
    bool joined = true;
    for (int i = 0; i < Players && joined; ++i) {
        joined = players.join("P" + std::to_string(i)) != nullptr;
    }
    RawClient* flooder = joined ? flooding.join("Flood") : nullptr;
    players.play(1s);

    uint64_t queued = 0;
    Steady::time_point floodStart = Steady::now();
    Steady::time_point floodEnd = floodStart;
    const double cpuBefore = loop.cpuSeconds();
    if (flooder) {
        std::thread flood([&] {
            floodStart = Steady::now();
            auto next = floodStart;
            for (uint32_t round = 0; Steady::now() - floodStart < FloodTime; ++round) {
                for (int i = 0; i < TogglesPerTick; ++i) {
                    flooder->send(Kestrum::EventChannel, {0, static_cast<uint8_t>((round + i) % 2)},
                                  ENET_PACKET_FLAG_RELIABLE);
                }
                queued += TogglesPerTick;
                flooder->service();
                next += Round;
                std::this_thread::sleep_until(next);
            }
            floodEnd = Steady::now();
        });
        players.play(FloodTime);
        flood.join();
    }
    const double cpuDuring = loop.cpuSeconds() - cpuBefore;
    // What the flood left behind must not drop anybody either.
    players.play(3s);
    loop.stop();
    ASSERT_TRUE(joined);
    ASSERT_NE(flooder, nullptr);

    EXPECT_EQ(players.disconnectedCount(), 0u);
    EXPECT_EQ(server.departed, (std::vector<std::string>{"Flood"})) << "only the flooder goes";
    EXPECT_TRUE(flooder->wasDisconnected());
    EXPECT_GE(server.readyTogglesDropped(), ::CoglingGame::CoglingGame::ReadyFloodToggles);

    std::vector<double> floodTicks;
    uint32_t sentBefore = 0;
    uint32_t sentDuring = 0;
    for (const TickSample& sample : server.samples) {
        if (sample.end < floodStart) {
            sentBefore = sample.bytesSent;
        } else if (sample.end <= floodEnd) {
            floodTicks.push_back(sample.ms);
            sentDuring = sample.bytesSent - sentBefore;
        }
    }
    const double floodSeconds = std::chrono::duration<double>(floodEnd - floodStart).count();
    const double mean = floodTicks.empty() ? 0.0
                                           : std::accumulate(floodTicks.begin(), floodTicks.end(), 0.0) /
                                                 static_cast<double>(floodTicks.size());
    const double p99 = percentile(floodTicks, 0.99);
    const double worst = percentile(floodTicks, 1.0);
    // The loop kept its sixty ticks a second, nearly every one well within
    // its budget.
    EXPECT_GE(floodTicks.size(), static_cast<size_t>(floodSeconds * 60 * 0.95));
    EXPECT_LT(p99, TickBudgetMs / 4);
    EXPECT_LT(worst, TickBudgetMs);
    std::printf("[ figures  ] %d players beside a flooder queuing %d ready toggles a tick (%llu in %.1f s): the "
                "server took %llu and dropped %llu, and let the flooder go; %zu ticks of %.3f ms mean, %.3f ms "
                "at the 99th percentile, %.3f ms at most; its thread %.1f %% of a core; its host sent %.1f kB/s; "
                "%zu players dropped\n",
                Players, TogglesPerTick, static_cast<unsigned long long>(queued), floodSeconds,
                static_cast<unsigned long long>(server.toggles),
                static_cast<unsigned long long>(server.readyTogglesDropped()), floodTicks.size(), mean, p99, worst,
                100.0 * cpuDuring / floodSeconds, static_cast<double>(sentDuring) / floodSeconds / 1000.0,
                players.disconnectedCount());
}
