// The game server's tick in a fight: 12 players in the fight level, each
// firing its fastest weapon without pause (the Spicy Curry at its shortest
// delay, five flames a trigger, each living 12 ticks: about 150 live
// shots), every shot tested against both grids. With clients, the players
// belong to 12 bare clients over loopback and every shot is announced to
// all of them; without, the same inputs go straight into the players and
// nothing is sent, which leaves the game's own stepping. Reported per tick:
// the server's CPU time for its whole network step, the live shots and the
// bytes sent.
// The clients' work is not timed. No enemies yet: the wave director's are
// not part of this load.

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "CoglingGame.h"
#include "Globals.h"
#include "core/Bits.h"
#include "elements/CoglingSling.h"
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

using TestSupport::RawClient;

namespace {

constexpr int Players = 12;
constexpr uint8_t SpicyCurryId = 30;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<uint8_t> fireInput(uint8_t seq, float aimX, float aimY) {
    Kestrum::PlayerInput input;
    input.seq = seq;
    input.buttons = Kestrum::withBit(0, Kestrum::FireBit, true);
    input.aimX = aimX;
    input.aimY = aimY;
    Kestrum::PacketWriter writer;
    input.encode(writer);
    return {writer.data(), writer.data() + writer.length()};
}

class Fight {
public:
    explicit Fight(bool withClients) : server_(0, Players), platform_(14.2578125f, 3.5f, -1.0f, 5.0f, 1.0f) {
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
                clients_[i]->send(Kestrum::StateChannel, fireInput(seq_, aims_[i].x, aims_[i].y), 0);
            }
            for (size_t i = 0; i < direct_.size(); ++i) {
                const auto input = fireInput(seq_, aims_[i].x, aims_[i].y);
                direct_[i]->receiveInput(input.data(), input.size());
            }
        }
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
    void resetBytes() { bytesSent_ = 0; }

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
    // Until the fire is steady.
    void warmUp() {
        for (int i = 0; i < 120; ++i) {
            tick();
        }
    }

    size_t lobbyPlayers() const { return CoglingGame::waitLevel->peers().size(); }

    bool allConnected() const {
        for (const auto& client : clients_) {
            if (!client->isConnected()) {
                return false;
            }
        }
        return true;
    }

    template <typename Done>
    void pumpUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            tick();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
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
    }

    ::CoglingGame::CoglingGame server_;
    std::vector<std::unique_ptr<RawClient>> clients_;
    std::vector<CoglingGame::Player*> direct_;
    std::vector<glm::vec2> aims_;
    Kestrum::CollisionBox platform_;
    bool platformAdded_ = false;
    uint64_t ticks_ = 0;
    uint64_t bytesSent_ = 0;
    uint8_t seq_ = 0;
};

void FightTick(benchmark::State& state) {
    Fight fight(state.range(0) != 0);
    fight.resetBytes();
    double shots = 0.0;
    int ticks = 0;
    for (auto _ : state) {
        state.SetIterationTime(fight.tick());
        shots += static_cast<double>(fight.liveShots());
        ++ticks;
    }
    state.counters["live_shots"] = ticks ? shots / ticks : 0.0;
    state.counters["fighters"] = static_cast<double>(fight.fighters());
    state.counters["bytes_sent_per_tick"] = ticks ? static_cast<double>(fight.bytesSent()) / ticks : 0.0;
}

}  // namespace

// 3600 ticks: a minute of game time.
BENCHMARK(FightTick)
    ->ArgName("clients")
    ->Arg(12)
    ->Arg(0)
    ->Iterations(3600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
