// The game server's tick in a fight: 12 players in the fight level, each
// firing its fastest weapon without pause (the Spicy Curry at its shortest
// delay, five flames a trigger, each living 12 ticks: about 150 live
// shots), every shot tested against both grids. With clients, the players
// belong to 12 bare clients over loopback and every shot is announced to
// all of them; without, the same inputs go straight into the players and
// nothing is sent, which leaves the game's own stepping. Reported per tick:
// the server's CPU time for its whole network step, the live shots and the
// bytes sent, and with clients the bytes each client's host took in per
// second of game time (ENet's own count, as on the wire).
// With enemies, 20 of strength 4 fight along (eight aircraft, eight walkers,
// two tanks, two battleships: the most a wave's budget buys), bombing and
// shooting the players; one that goes is replaced at once, and the players
// are kept at full health without a message, so the load stays the same.
// The clients' work is not timed; the CPU time of every thread of the
// process is printed at the end of each run.

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CoglingGame.h"
#include "Globals.h"
#include "ObjectKinds.h"
#include "core/Bits.h"
#include "elements/CoglingSling.h"
#include "enemies/EnemyAirLevel4.h"
#include "enemies/EnemyBattleshipLevel4.h"
#include "enemies/EnemyTankLevel4.h"
#include "enemies/EnemyWalkerLevel4.h"
#include "levels/FightLevel.h"
#include "levels/WaitLevel.h"
#include "net/Channels.h"
#include "net/PacketWriter.h"
#include "net/PlayerInput.h"
#include "physics/CollisionBox.h"
#include "physics/CollisionGrid.h"
#include "shots/Shot.h"
#include "support/net/AddTo.h"
#include "support/net/RawClient.h"
#include "world/StateRecord.h"

#include "LoopbackClients.h"

using TestSupport::RawClient;

namespace {

constexpr int Players = 12;
constexpr uint8_t SpicyCurryId = 30;
constexpr int TicksPerSecond = 60;

// What the wave director would send: one enemy of a kind at its spawn place.
struct EnemySlot {
    std::unique_ptr<Kestrum::NetworkedObject> (*make)(uint32_t id, glm::vec3 at);
    glm::vec3 at;
    uint32_t id = 0;
};

template <typename T>
std::unique_ptr<Kestrum::NetworkedObject> makeEnemy(uint32_t id, glm::vec3 at) {
    return std::make_unique<T>(id, CoglingGame::fightLevel, true, 0, at, glm::vec3(0.0f));
}

// Eight aircraft at the air spawn points, eight walkers above the walker
// line, two tanks where the tanks drop in, two battleships.
std::vector<EnemySlot> strengthFourWave(const CoglingGame::FightLevel& fight) {
    std::vector<EnemySlot> slots;
    for (const glm::vec2& point : fight.airSpawnPoints()) {
        slots.push_back({&makeEnemy<CoglingGame::EnemyAirLevel4>, {point.x, point.y, -1.0f}});
    }
    const float walkerStep = (fight.walkerMaxX() - fight.walkerMinX()) / 8.0f;
    for (int i = 0; i < 8; ++i) {
        const float x = fight.walkerMinX() + walkerStep * static_cast<float>(i);
        slots.push_back({&makeEnemy<CoglingGame::EnemyWalkerLevel4>, {x, 5.5f, -1.0f}});
    }
    for (int i = 0; i < 2; ++i) {
        slots.push_back({&makeEnemy<CoglingGame::EnemyTankLevel4>, {14.2578125f + 0.5f * i, 7.5f, -1.0f}});
        slots.push_back({&makeEnemy<CoglingGame::EnemyBattleshipLevel4>, {0.0f, 0.0f, -1.0f}});
    }
    return slots;
}

// User and system CPU seconds that every thread of this process spent since
// the last call (set-up, warm-up and the clients' part included).
void printThreadCpu(const char* run) {
    static std::map<std::string, std::pair<unsigned long long, unsigned long long>> before;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream statFile(task.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        const std::string name = stat.substr(stat.find('(') + 1, close - stat.find('(') - 1);
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        unsigned long long user = 0;
        unsigned long long system = 0;
        // Fields 3 to 13 come before utime (14) and stime (15).
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) {
                user = std::stoull(field);
            } else if (i == 15) {
                system = std::stoull(field);
            }
        }
        auto& last = before[task.path().filename().string()];
        std::fprintf(stderr, "%s: thread %s (%s): user %.2f s, system %.2f s\n", run,
                     task.path().filename().c_str(), name.c_str(), (user - last.first) / tick,
                     (system - last.second) / tick);
        last = {user, system};
    }
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}


class Fight {
public:
    Fight(bool withClients, bool withEnemies)
        : server_(0, Players), platform_(14.2578125f, 3.5f, -1.0f, 5.0f, 1.0f), withEnemies_(withEnemies) {
        server_.init();
        if (!withClients) {
            for (uint32_t id = 0; id < Players; ++id) {
                auto* player = new CoglingGame::CoglingSling(nullptr, id, CoglingGame::waitLevel, false, 0,
                                                             glm::vec3(0.0f), glm::vec3(0.0f));
                TestSupport::addTo(*CoglingGame::waitLevel, player);
                direct_.push_back(player);
            }
            enterFight();
            warmUp();
            return;
        }
        for (int i = 0; i < Players; ++i) {
            clients_.push_back(std::make_unique<RawClient>());
            clients_.back()->keepPackets = false;
            clients_.back()->connect(static_cast<uint16_t>(server_.port()));
        }
        pumpUntil([&] { return Kestrum::NetworkedGame::peers().size() == clients_.size() && allConnected(); });
        for (auto& client : clients_) {
            client->send(Kestrum::HelloChannel, {'b', 'e', 'n', 'c', 'h'}, ENET_PACKET_FLAG_RELIABLE);
        }
        pumpUntil([&] { return CoglingGame::waitLevel && lobbyPlayers() == clients_.size(); });
        enterFight();
        warmUp();
    }
    ~Fight() {
        if (platformAdded_) {
            CoglingGame::fightLevel->geometryGrid()->remove(&platform_);
        }
    }

    // One server tick with the clients' part around it; the server's CPU time.
    double tick() {
        if (ticks_ % 2 == 0 && aims_.size() == Players) {
            seq_ = static_cast<uint8_t>((seq_ + 2) % 60);
            for (size_t i = 0; i < clients_.size(); ++i) {
                clients_[i]->send(Kestrum::StateChannel, BenchSupport::fireInput(seq_, aims_[i].x, aims_[i].y), 0);
            }
            for (size_t i = 0; i < direct_.size(); ++i) {
                const auto input = BenchSupport::fireInput(seq_, aims_[i].x, aims_[i].y);
                direct_[i]->receiveInput(input.data(), input.size());
            }
        }
        keepFighting();
        const double start = threadCpuSeconds();
        server_.update();
        const double spent = threadCpuSeconds() - start;
        // Driven tick by tick, the counter holds this tick's bytes.
        bytesSent_ += Kestrum::NetworkedGame::bytesSent();
        ++ticks_;
        for (auto& client : clients_) {
            client->service();
        }
        return spent;
    }

    uint64_t bytesSent() const { return bytesSent_; }
    void resetBytes() {
        bytesSent_ = 0;
        clientBytesAtReset_ = clientBytesReceived();
        ticksAtReset_ = ticks_;
    }
    // ENet's count of what the clients' hosts received since the reset, per
    // client and second of game time.
    double clientBytesPerSecond() const {
        if (clients_.empty() || ticks_ == ticksAtReset_) {
            return 0.0;
        }
        const double seconds = static_cast<double>(ticks_ - ticksAtReset_) / TicksPerSecond;
        return static_cast<double>(clientBytesReceived() - clientBytesAtReset_) / clients_.size() / seconds;
    }
    size_t enemies() const {
        size_t n = 0;
        for (const auto& entry : CoglingGame::fightLevel->objects()) {
            n += CoglingGame::isEnemy(entry.second->typeId()) ? 1 : 0;
        }
        return n;
    }

    size_t liveShots() const {
        size_t n = 0;
        for (const auto& entry : CoglingGame::fightLevel->objects()) {
            n += dynamic_cast<const CoglingGame::Shot*>(entry.second) ? 1 : 0;
        }
        return n;
    }
    size_t fighters() const {
        size_t n = 0;
        for (const auto& entry : CoglingGame::fightLevel->objects()) {
            n += entry.second->typeId() == CoglingGame::Player::TypeId ? 1 : 0;
        }
        return n;
    }

private:
    uint64_t clientBytesReceived() const {
        uint64_t total = 0;
        for (const auto& client : clients_) {
            total += client->peer() ? client->peer()->host->totalReceivedData : 0;
        }
        return total;
    }

    // Before each tick: every enemy that went is replaced, and the players
    // stand at full health so that all twelve keep firing.
    void keepFighting() {
        if (!fighting_) {
            return;
        }
        CoglingGame::FightLevel* fight = CoglingGame::fightLevel;
        for (EnemySlot& slot : wave_) {
            if (slot.id != 0 && fight->findObject(slot.id)) {
                continue;
            }
            slot.id = Kestrum::NetworkedObject::nextId();
            fight->addObject(slot.make(slot.id, slot.at));
        }
        for (uint32_t id = 0; id < Players; ++id) {
            if (auto* player = dynamic_cast<CoglingGame::Player*>(fight->findObject(id))) {
                player->setHitPoints(static_cast<uint8_t>(player->maxHitPoints()));
            }
        }
    }

    // Until the fire is steady.
    void warmUp() {
        for (int i = 0; i < 120; ++i) {
            tick();
        }
    }

    size_t lobbyPlayers() const { return CoglingGame::waitLevel->peers().size(); }

    bool allConnected() const { return BenchSupport::allConnected(clients_); }

    template <typename Done>
    void pumpUntil(Done done) {
        BenchSupport::pumpUntil([&] { tick(); }, done, std::chrono::seconds(10));
    }

    void enterFight() {
        CoglingGame::FightLevel* fight = CoglingGame::fightLevel;
        fight->configure({12.0f, 1.5f, 16.0f, 1.5f, 13.0f, 1.0f, 18.0f, 1.0f});
        // A fight level without its geometry yet still gets a platform to
        // stand on.
        if (fight->geometryBoxes().empty()) {
            fight->geometryGrid()->add(&platform_);
            platformAdded_ = true;
        }
        for (const auto& entry : CoglingGame::waitLevel->objects()) {
            entry.second->queueLevelTransfer(CoglingGame::FightLevelId, fight->arenaLayout());
        }
        pumpUntil([&] { return fighters() == Players; });
        for (uint32_t id = 0; id < Players; ++id) {
            auto* player = static_cast<CoglingGame::CoglingSling*>(fight->findObject(id));
            player->equipWeapon(SpicyCurryId);
            CoglingGame::Weapon* curry = player->weapon();
            curry->boostDelay(255);
            curry->boostShots(255);
            curry->boostSpeed(4);
            // Fanned upwards, from left to right.
            const float angle = 0.3f + 2.5f * static_cast<float>(id) / static_cast<float>(Players - 1);
            const glm::vec3 p = player->position();
            aims_.push_back({p.x + 3.0f * std::cos(angle), p.y + 3.0f * std::sin(angle)});
        }
        if (withEnemies_) {
            wave_ = strengthFourWave(*fight);
            fighting_ = true;
        }
    }

    ::CoglingGame::CoglingGame server_;
    std::vector<std::unique_ptr<RawClient>> clients_;
    std::vector<CoglingGame::Player*> direct_;
    std::vector<glm::vec2> aims_;
    Kestrum::CollisionBox platform_;
    bool platformAdded_ = false;
    bool withEnemies_;
    bool fighting_ = false;
    std::vector<EnemySlot> wave_;
    uint64_t clientBytesAtReset_ = 0;
    uint64_t ticksAtReset_ = 0;
    uint64_t ticks_ = 0;
    uint64_t bytesSent_ = 0;
    uint8_t seq_ = 0;
};

void FightTick(benchmark::State& state) {
    Fight fight(state.range(0) != 0, state.range(1) != 0);
    fight.resetBytes();
    double shots = 0.0;
    double enemies = 0.0;
    int ticks = 0;
    for (auto _ : state) {
        state.SetIterationTime(fight.tick());
        shots += static_cast<double>(fight.liveShots());
        enemies += static_cast<double>(fight.enemies());
        ++ticks;
    }
    state.counters["live_shots"] = ticks ? shots / ticks : 0.0;
    state.counters["enemies"] = ticks ? enemies / ticks : 0.0;
    state.counters["fighters"] = static_cast<double>(fight.fighters());
    state.counters["bytes_sent_per_tick"] = ticks ? static_cast<double>(fight.bytesSent()) / ticks : 0.0;
    state.counters["client_rx_bytes_per_s"] = fight.clientBytesPerSecond();
    const std::string run = "clients " + std::to_string(state.range(0)) + ", enemies " + std::to_string(state.range(1));
    printThreadCpu(run.c_str());
}

}  // namespace

// 3600 ticks: a minute of game time.
BENCHMARK(FightTick)
    ->ArgNames({"clients", "enemies"})
    ->Args({12, 20})
    ->Args({0, 20})
    ->Args({12, 0})
    ->Args({0, 0})
    ->Iterations(3600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
