// The server's network tick under load: P bare ENet clients connected over
// loopback, each walking its player with an input every second tick, and N
// server objects that move every tick, send their state every 40 ticks and
// change their state byte now and then, as enemies do. Reported per tick:
// the server's CPU time for the whole network step (service, level ticks,
// sends, flushes, removals, transfers) and the bytes it sent per peer per
// second of game time. The clients' work is not timed.

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "net/Channels.h"
#include "support/net/AddTo.h"
#include "support/net/RawClient.h"
#include "support/net/TestGame.h"

#include "LoopbackClients.h"

using namespace Kestrum;
using TestSupport::RawClient;
using TestSupport::TestGame;
using TestSupport::TestObject;

namespace {

constexpr int TicksPerSecond = 60;
constexpr int StateChangeEvery = 90;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class Load {
public:
    Load(int peers, int objects) : server_(NetworkRole::Server, 0, 16) {
        for (int i = 0; i < peers; ++i) {
            clients_.push_back(std::make_unique<RawClient>());
            clients_.back()->keepPackets = false;
            clients_.back()->connect(static_cast<uint16_t>(server_.port()));
        }
        pumpUntil([&] { return NetworkedGame::peers().size() == clients_.size() && allConnected(); });
        for (auto& client : clients_) {
            client->send(HelloChannel, {'b', 'e', 'n', 'c', 'h'}, ENET_PACKET_FLAG_RELIABLE);
        }
        pumpUntil([&] { return server_.lobby().peers().size() == clients_.size(); });
        for (int i = 0; i < objects; ++i) {
            addObject(i);
        }
        for (int i = 0; i < 2 * TicksPerSecond; ++i) {
            tick();
        }
    }

    // One server tick with the clients' part around it; the server's CPU time.
    double tick() {
        if (ticks_ % 2 == 0) {
            seq_ = static_cast<uint8_t>((seq_ + 2) % 60);
            const uint8_t buttons = (ticks_ / 120) % 2 ? 0x01 : 0x02;
            for (auto& client : clients_) {
                client->send(StateChannel, {seq_, buttons}, 0);
            }
        }
        const double start = threadCpuSeconds();
        server_.update();
        const double spent = threadCpuSeconds() - start;
        // Driven by hand, the game's tick count stays 0: every update rolls
        // the counters first, so this is the tick's own bytes.
        bytesSent_ += NetworkedGame::bytesSent();
        ++ticks_;
        for (auto& client : clients_) {
            client->service();
        }
        return spent;
    }

    double bytesPerPeerPerSecond(int ticks) const {
        if (clients_.empty() || ticks == 0) {
            return 0.0;
        }
        return static_cast<double>(bytesSent_) / ticks * TicksPerSecond / static_cast<double>(clients_.size());
    }
    void resetBytes() { bytesSent_ = 0; }

private:
    bool allConnected() const { return BenchSupport::allConnected(clients_); }

    template <typename Done>
    void pumpUntil(Done done) {
        BenchSupport::pumpUntil([&] { tick(); }, done, std::chrono::seconds(10));
    }

    void addObject(int index) {
        const float x = 0.5f + static_cast<float>(index % 40) * 0.2f;
        const float y = 0.5f + static_cast<float>(index / 40 % 20) * 0.2f;
        const float vx = (index % 2 ? 1.0f : -1.0f) * static_cast<float>(1 + index % 5) / 256.0f;
        TestObject* object = TestObject::thing(NetworkedObject::nextId(), &server_.lobby(), true, {x, y, -1}, {vx, 0, 0});
        object->onLocalStep = [steps = index](TestObject&, StateRecord& record) mutable {
            if (++steps % StateChangeEvery == 0) {
                record.state ^= 0x01;
            }
        };
        TestSupport::addTo(server_.lobby(), object);
    }

    TestGame server_;
    std::vector<std::unique_ptr<RawClient>> clients_;
    uint64_t bytesSent_ = 0;
    uint64_t ticks_ = 0;
    uint8_t seq_ = 0;
};

void ServerNetworkTick(benchmark::State& state) {
    Load load(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    load.resetBytes();
    int ticks = 0;
    for (auto _ : state) {
        state.SetIterationTime(load.tick());
        ++ticks;
    }
    state.counters["bytes_per_peer_per_s"] = load.bytesPerPeerPerSecond(ticks);
}

}  // namespace

// {peers, objects}; 1800 ticks are 30 s of game time. Without peers only
// the stepping of the objects is left.
BENCHMARK(ServerNetworkTick)
    ->ArgNames({"peers", "objects"})
    ->Args({12, 50})
    ->Args({12, 200})
    ->Args({12, 1000})
    ->Args({1, 200})
    ->Args({4, 200})
    ->Args({8, 200})
    ->Args({12, 0})
    ->Args({0, 1000})
    ->Iterations(1800)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
