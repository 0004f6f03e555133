// The game server through a real match deep in the waves: N bare clients
// over loopback say hello and ready up, the lobby starts the match, and the
// wave director is put just before the wave asked for; from there it runs
// by its own rules (pauses, budgets, tank and battleship waves, one spawn
// every two seconds, at most 20 enemies). The players fire their own
// weapons without pause, fanned upwards, and are kept at full health (the
// airship too, with a ship too big to sink) so that the match goes on.
//
// Reported per tick: the server's thread CPU time for its network step,
// and the part of its wall time spent inside ENet (every ENet call the
// server makes is timed through the linker's wrapping, see CMakeLists.txt);
// the rest is the game's own step. Per client and second of game time: the
// bytes on the wire as ENet counts them (the clients' hosts' received total
// and the server host's sent total) and the payload the server queued, by
// kind (before ENet's range-coder compression, which the wire figures are
// after). The process's CPU (every thread, the clients' included) is given
// too.

#include <benchmark/benchmark.h>

#include <enet/enet.h>
#include <time.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CoglingGame.h"
#include "Globals.h"
#include "ObjectKinds.h"
#include "core/Bits.h"
#include "core/Random.h"
#include "elements/Player.h"
#include "levels/FightLevel.h"
#include "levels/WaitLevel.h"
#include "net/Channels.h"
#include "net/GameMessages.h"
#include "net/ObjectMessages.h"
#include "net/PacketWriter.h"
#include "net/PlayerInput.h"
#include "physics/CollisionGrid.h"
#include "support/net/RawClient.h"

#include "LoopbackClients.h"

using TestSupport::RawClient;

namespace {

constexpr int TicksPerSecond = 60;

// --- ENet's share -------------------------------------------------------------

// Only the server's calls are counted: the clients share the process.
bool countingServer = false;
int enetDepth = 0;
double enetSeconds = 0.0;
uint64_t enetCalls = 0;

// Payload queued by the server, by kind.
enum Kind { States, Events, Creates, Removes, LevelChanges, Texts, Other, KindCount };
std::array<uint64_t, KindCount> payload{};
const char* const KindNames[KindCount] = {"states", "events", "creates", "removes", "level_changes", "texts", "other"};

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double cpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Kind kindOf(uint8_t channel, size_t length) {
    switch (channel) {
    case Kestrum::StateChannel: return States;
    case Kestrum::EventChannel: return Events;
    case Kestrum::TextChannel: return Texts;
    case Kestrum::ObjectChannel:
        if (length == Kestrum::ObjectCreate::Length) return Creates;
        if (length == 16) return Removes;
        return LevelChanges;
    default: return Other;
    }
}

void countPayload(uint8_t channel, const ENetPacket* packet, size_t copies) {
    if (countingServer && packet) {
        payload[kindOf(channel, packet->dataLength)] += packet->dataLength * copies;
    }
}

// Times one ENet call of the server; calls within ENet are not counted twice.
template <typename Call>
auto timed(Call call) {
    if (!countingServer || enetDepth > 0) {
        return call();
    }
    ++enetDepth;
    ++enetCalls;
    const double start = wallSeconds();
    struct Done {
        double start;
        ~Done() {
            enetSeconds += wallSeconds() - start;
            --enetDepth;
        }
    } done{start};
    return call();
}

}  // namespace

extern "C" {
int __real_enet_host_service(ENetHost* host, ENetEvent* event, enet_uint32 timeout);
int __real_enet_host_check_events(ENetHost* host, ENetEvent* event);
void __real_enet_host_flush(ENetHost* host);
int __real_enet_peer_send(ENetPeer* peer, enet_uint8 channel, ENetPacket* packet);
void __real_enet_host_broadcast(ENetHost* host, enet_uint8 channel, ENetPacket* packet);
ENetPacket* __real_enet_packet_create(const void* data, size_t length, enet_uint32 flags);
void __real_enet_packet_destroy(ENetPacket* packet);

int __wrap_enet_host_service(ENetHost* host, ENetEvent* event, enet_uint32 timeout) {
    return timed([&] { return __real_enet_host_service(host, event, timeout); });
}
int __wrap_enet_host_check_events(ENetHost* host, ENetEvent* event) {
    return timed([&] { return __real_enet_host_check_events(host, event); });
}
void __wrap_enet_host_flush(ENetHost* host) {
    timed([&] { __real_enet_host_flush(host); });
}
int __wrap_enet_peer_send(ENetPeer* peer, enet_uint8 channel, ENetPacket* packet) {
    countPayload(channel, packet, 1);
    return timed([&] { return __real_enet_peer_send(peer, channel, packet); });
}
void __wrap_enet_host_broadcast(ENetHost* host, enet_uint8 channel, ENetPacket* packet) {
    size_t connected = 0;
    for (size_t i = 0; i < host->peerCount; ++i) {
        connected += host->peers[i].state == ENET_PEER_STATE_CONNECTED ? 1 : 0;
    }
    countPayload(channel, packet, connected);
    timed([&] { __real_enet_host_broadcast(host, channel, packet); });
}
ENetPacket* __wrap_enet_packet_create(const void* data, size_t length, enet_uint32 flags) {
    return timed([&] { return __real_enet_packet_create(data, length, flags); });
}
void __wrap_enet_packet_destroy(ENetPacket* packet) {
    timed([&] { __real_enet_packet_destroy(packet); });
}
}

namespace {


class Match {
public:
    Match(int players, int32_t wave, bool keepTwenty, bool compressed)
        : players_(players), server_(0, players), keepTwenty_(keepTwenty) {
        server_.init();
        // The game seeds from an address: the same draws on every run.
        Kestrum::srand15(1719);
        server_.setAirshipMaxHealth(1000000);
        for (int i = 0; i < players_; ++i) {
            clients_.push_back(std::make_unique<RawClient>());
            clients_.back()->keepPackets = false;
            clients_.back()->connect(static_cast<uint16_t>(server_.port()));
        }
        pumpUntil([&] { return allConnected(); });
        // What ENet's range coder costs and saves: off on both ends at once.
        if (!compressed) {
            enet_host_compress(Kestrum::NetworkedGame::host(), nullptr);
            for (auto& client : clients_) {
                enet_host_compress(client->peer()->host, nullptr);
            }
        }
        for (auto& client : clients_) {
            client->send(Kestrum::HelloChannel, {'b', 'e', 'n', 'c', 'h'}, ENET_PACKET_FLAG_RELIABLE);
        }
        pumpUntil([&] { return CoglingGame::waitLevel->peers().size() == clients_.size(); });
        for (auto& client : clients_) {
            client->send(Kestrum::EventChannel, CoglingGame::encodeReadyToggle(true), ENET_PACKET_FLAG_RELIABLE);
        }
        pumpUntil([&] { return fighters() == static_cast<size_t>(players_); });
        server_.healAirship(1000000);
        // The wave before, over at once: the director pauses and starts the
        // wave asked for by its own rules.
        CoglingGame::fightLevel->director().onWaveStart(wave - 1);
        CoglingGame::FightLevel* fight = CoglingGame::fightLevel;
        for (const auto& entry : fight->objects()) {
            if (entry.second->typeId() != CoglingGame::Player::TypeId) {
                continue;
            }
            const float angle = 0.3f + 2.5f * static_cast<float>(entry.first % 12) / 11.0f;
            const glm::vec3 p = entry.second->position();
            aims_.push_back({p.x + 3.0f * std::cos(angle), p.y + 3.0f * std::sin(angle)});
        }
        // The wave under way and its enemies out, held fire meanwhile: the
        // director spawns one every two seconds, up to 20 or its budget.
        firing_ = false;
        tick();
        for (int i = 0; i < 90 * TicksPerSecond; ++i) {
            const auto& director = fight->director();
            if (!director.betweenWaves() && (enemies() >= director.maxEnemies() || director.budget() <= 0)) {
                break;
            }
            tick();
        }
        firing_ = true;
        topUp_ = keepTwenty_;
        while (topUp_ && enemies() < fight->director().maxEnemies()) {
            topUp();
            tick();
        }
        enemiesAtStart_ = enemies();
    }
    size_t enemiesAtStart() const { return enemiesAtStart_; }

    void tick() {
        if (firing_ && ticks_ % 2 == 0) {
            seq_ = static_cast<uint8_t>((seq_ + 2) % 60);
            for (size_t i = 0; i < clients_.size() && i < aims_.size(); ++i) {
                clients_[i]->send(Kestrum::StateChannel, BenchSupport::fireInput(seq_, aims_[i].x, aims_[i].y), 0);
            }
        }
        keepAlive();
        if (topUp_) {
            topUp();
        }
        countingServer = true;
        const double cpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double wall = wallSeconds();
        server_.update();
        lastWall_ = wallSeconds() - wall;
        lastCpu_ = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
        countingServer = false;
        added_ = 0;
        ++ticks_;
        for (auto& client : clients_) {
            client->service();
        }
    }

    double lastCpu() const { return lastCpu_; }
    double lastWall() const { return lastWall_; }
    uint64_t ticks() const { return ticks_; }
    uint64_t clientReceived() const {
        uint64_t total = 0;
        for (const auto& client : clients_) {
            total += client->peer() ? client->peer()->host->totalReceivedData : 0;
        }
        return total;
    }
    uint64_t serverSent() const { return Kestrum::NetworkedGame::host()->totalSentData; }
    size_t connected() const {
        size_t n = 0;
        for (const auto& client : clients_) {
            n += client->isConnected() && !client->wasDisconnected() ? 1 : 0;
        }
        return n;
    }

    size_t enemies() const { return CoglingGame::fightLevel->enemyGrid()->boxes().size(); }
    size_t objects() const { return CoglingGame::fightLevel->objects().size(); }
    size_t fighters() const {
        size_t n = 0;
        for (const auto& entry : CoglingGame::fightLevel->objects()) {
            n += entry.second->typeId() == CoglingGame::Player::TypeId ? 1 : 0;
        }
        return n;
    }

private:
    // Nobody falls: every player at full health, without a message.
    void keepAlive() {
        for (const auto& entry : CoglingGame::fightLevel->objects()) {
            if (entry.second->typeId() == CoglingGame::Player::TypeId) {
                auto* player = static_cast<CoglingGame::Player*>(entry.second);
                player->setHitPoints(static_cast<uint8_t>(player->maxHitPoints()));
            }
        }
    }

    // The budget of a wave buys fewer than 20 of these: the director's own
    // regular spawn makes up the rest (kind and place by its draws),
    // strengths 1 to 3 in turn as below wave 20, one a tick.
    void topUp() {
        CoglingGame::WaveDirector& director = CoglingGame::fightLevel->director();
        if (enemies() + added_ < director.maxEnemies()) {
            director.spawnRegularEnemy(1 + static_cast<int>(spawned_++ % 3));
            ++added_;
        }
    }

    bool allConnected() const { return BenchSupport::allConnected(clients_); }

    template <typename Done>
    void pumpUntil(Done done) {
        BenchSupport::pumpUntil([&] { tick(); }, done, std::chrono::seconds(20));
    }

    int players_;
    ::CoglingGame::CoglingGame server_;
    std::vector<std::unique_ptr<RawClient>> clients_;
    std::vector<glm::vec2> aims_;
    uint64_t ticks_ = 0;
    uint8_t seq_ = 0;
    bool firing_ = true;
    bool keepTwenty_;
    bool topUp_ = false;
    size_t added_ = 0;
    uint64_t spawned_ = 0;
    size_t enemiesAtStart_ = 0;
    double lastCpu_ = 0.0;
    double lastWall_ = 0.0;
};

void WaveTick(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    Match match(players, static_cast<int32_t>(state.range(1)), state.range(2) != 0, state.range(4) != 0);
    const uint64_t startTicks = match.ticks();
    const uint64_t startReceived = match.clientReceived();
    const uint64_t startSent = match.serverSent();
    payload.fill(0);
    enetSeconds = 0.0;
    enetCalls = 0;
    const double processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    double cpu = 0.0;
    double wall = 0.0;
    double enemies = 0.0;
    double objects = 0.0;
    const bool paced = state.range(3) != 0;
    const auto tickLength = std::chrono::microseconds(1000000 / TicksPerSecond);
    auto nextTick = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (paced) {
            nextTick += tickLength;
            std::this_thread::sleep_until(nextTick);
        }
        match.tick();
        state.SetIterationTime(match.lastCpu());
        cpu += match.lastCpu();
        wall += match.lastWall();
        enemies += static_cast<double>(match.enemies());
        objects += static_cast<double>(match.objects());
    }
    const double ticks = static_cast<double>(match.ticks() - startTicks);
    const double seconds = ticks / TicksPerSecond;
    const double perClientSecond = 1.0 / (players * seconds);
    const double enetShare = wall > 0.0 ? enetSeconds / wall : 0.0;
    state.counters["wave"] = CoglingGame::fightLevel->wave();
    state.counters["enemies"] = enemies / ticks;
    state.counters["enemies_at_start"] = static_cast<double>(match.enemiesAtStart());
    state.counters["objects"] = objects / ticks;
    state.counters["connected"] = static_cast<double>(match.connected());
    state.counters["tick_cpu_us"] = cpu / ticks * 1e6;
    state.counters["enet_share"] = enetShare;
    state.counters["enet_calls"] = static_cast<double>(enetCalls) / ticks;
    state.counters["game_step_cpu_us"] = cpu / ticks * 1e6 * (1.0 - enetShare);
    state.counters["enet_cpu_us"] = cpu / ticks * 1e6 * enetShare;
    // At 60 ticks a second.
    state.counters["server_core_pct"] = cpu / ticks * TicksPerSecond * 100.0;
    state.counters["process_core_pct"] = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) / seconds * 100.0;
    state.counters["client_rx_Bps"] = static_cast<double>(match.clientReceived() - startReceived) * perClientSecond;
    state.counters["server_tx_Bps"] = static_cast<double>(match.serverSent() - startSent) * perClientSecond;
    uint64_t queued = 0;
    for (int kind = 0; kind < KindCount; ++kind) {
        queued += payload[kind];
        if (payload[kind] > 0) {
            state.counters[std::string("pl_") + KindNames[kind]] = static_cast<double>(payload[kind]) * perClientSecond;
        }
    }
    state.counters["pl_total"] = static_cast<double>(queued) * perClientSecond;
}

}  // namespace

// 1200 ticks: 20 seconds of game time in wave 19 (strengths 1 to 3; wave
// 20 is a battleship wave with a third of the budget). With keep20 the
// fight is held at 20 enemies; without, the director's budget alone (about
// a dozen at once). Paced runs tick 60 times a second of wall time, as the
// server does, so ENet's own timers (pings, acknowledgements) run as they
// would; the others run back to back. Without compress, ENet's range
// coder is off at both ends (the game always has it on).
BENCHMARK(WaveTick)
    ->ArgNames({"players", "wave", "keep20", "paced", "compress"})
    ->Args({12, 19, 1, 0, 1})
    ->Args({12, 19, 0, 0, 1})
    ->Args({24, 19, 1, 0, 1})
    ->Args({48, 19, 1, 0, 1})
    ->Args({64, 19, 1, 0, 1})
    ->Args({12, 19, 1, 1, 1})
    ->Args({24, 19, 1, 1, 1})
    ->Args({48, 19, 1, 1, 1})
    ->Args({64, 19, 1, 1, 1})
    ->Args({12, 19, 1, 0, 0})
    ->Args({64, 19, 1, 0, 0})
    ->Iterations(1200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
