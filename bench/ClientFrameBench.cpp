// The real client's frame in a busy wave: the game's own window, assets and
// stage, its fight level filled from ObjectCreate messages through the
// game's object factory: 12 players (the first one the local player), 20
// enemies of all sixteen classes, 60 shots and bombs in flight (each one
// gone is fired again, so the hits and their particles go on), 16 pick-ups
// and an explosion every few frames. One frame is what the game loop does
// for one tick: input, the client tick, the stage update and the render
// (with glFinish, so that the driver's work is inside the frame). Frames
// run back to back, not at the monitor's rate.
//
// Run it on a display: under xvfb-run Mesa's llvmpipe renders on worker
// threads, so the main thread's CPU time (main_cpu_ms) and the whole
// process's (process_cpu_ms) are both given per frame, with the wall time.
// The assets are read from the build's run/ directory beside bench/.

#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CoglingGame.h"
#include "Globals.h"
#include "ObjectKinds.h"
#include "core/Random.h"
#include "levels/FightLevel.h"
#include "net/ObjectMessages.h"
#include "particles/ExplodeParticle.h"
#include "world/Level.h"

namespace {

namespace TypeId = CoglingGame::TypeId;

constexpr int Players = 12;
constexpr int Shots = 60;
constexpr uint32_t FirstEnemyId = 100;
constexpr uint32_t FirstPickupId = 200;
constexpr uint32_t FirstShotId = 1000;

class Client : public ::CoglingGame::CoglingGame {
public:
    using CoglingGame::createObject;
};

double seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

float uniform(float low, float high) {
    return low + (high - low) * static_cast<float>(Kestrum::rand15()) / 32767.0f;
}

std::string runDir() {
    if (const char* dir = std::getenv("BRINDLEMOOR_RUN_DIR")) {
        return dir;
    }
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "run").string();
}

class BusyWave {
public:
    BusyWave() {
        if (chdir(runDir().c_str()) != 0) {
            std::fprintf(stderr, "no run directory at %s\n", runDir().c_str());
            std::exit(1);
        }
        game_.init();
        Kestrum::srand15(17);
        ::CoglingGame::FightLevel* fight = ::CoglingGame::fightLevel;
        fight->configure({12.0f, 1.5f, 16.0f, 1.5f, 13.0f, 1.0f, 18.0f, 1.0f});
        game_.setCurrentLevel(fight);
    }

    // The players, enemies, pick-ups and shots, once.
    void fill() {
        if (busy_) {
            return;
        }
        busy_ = true;
        for (uint32_t id = 0; id < Players; ++id) {
            create(id, TypeId::CoglingSling, {12.0f + 0.6f * static_cast<float>(id), 4.5f, -1.0f}, {0.0f, 0.0f, 0.0f});
        }
        const std::array<uint8_t, 20> enemies = {
            TypeId::EnemyAirLevel1,        TypeId::EnemyAirLevel2,        TypeId::EnemyAirLevel3,
            TypeId::EnemyAirLevel4,        TypeId::EnemyWalkerLevel1,     TypeId::EnemyWalkerLevel2,
            TypeId::EnemyWalkerLevel3,     TypeId::EnemyWalkerLevel4,     TypeId::EnemyTankLevel1,
            TypeId::EnemyTankLevel2,       TypeId::EnemyTankLevel3,       TypeId::EnemyTankLevel4,
            TypeId::EnemyBattleshipLevel1, TypeId::EnemyBattleshipLevel2, TypeId::EnemyBattleshipLevel3,
            TypeId::EnemyBattleshipLevel4, TypeId::EnemyAirLevel2,        TypeId::EnemyAirLevel3,
            TypeId::EnemyWalkerLevel2,     TypeId::EnemyWalkerLevel3};
        for (size_t i = 0; i < enemies.size(); ++i) {
            create(FirstEnemyId + static_cast<uint32_t>(i), enemies[i],
                   {uniform(4.0f, 34.0f), uniform(6.0f, 13.0f), -1.0f}, {0.0f, 0.0f, 0.0f});
        }
        const std::array<uint8_t, 16> pickups = {
            TypeId::PowerBoost,      TypeId::SpeedBoost,  TypeId::DelayBoost,  TypeId::ShotBoost,
            TypeId::SlingshotEquip,  TypeId::BbGunEquip,  TypeId::SpicyCurryEquip, TypeId::AirplaneEquip,
            TypeId::ChefBoost,       TypeId::SpringBoost, TypeId::ShoesBoost,  TypeId::WrenchBoost,
            TypeId::BinocularsBoost, TypeId::ShieldBoost, TypeId::CurryBoost,  TypeId::GearBoost};
        for (size_t i = 0; i < pickups.size(); ++i) {
            create(FirstPickupId + static_cast<uint32_t>(i), pickups[i],
                   {10.0f + 1.2f * static_cast<float>(i), 4.6f, -1.0f}, {0.0f, 0.0f, 0.0f});
        }
        shots_.resize(Shots, 0);
        refire();
    }

    // One frame of the loop at 60 ticks a second.
    void frame() {
        if (busy_) {
            refire();
        }
        if (busy_ && ++frames_ % 6 == 0) {
            ::CoglingGame::fightLevel->addParticle(std::make_unique<::CoglingGame::ExplodeParticle>(
                ::CoglingGame::fightLevel, glm::vec3(uniform(4.0f, 34.0f), uniform(5.0f, 13.0f), -1.0f), false,
                nullptr));
        }
        game_.pollInput();
        game_.update();
        game_.prepareFrame();
        game_.render();
        glFinish();
    }

    size_t objects() const { return ::CoglingGame::fightLevel->objects().size(); }
    size_t particles() const { return ::CoglingGame::fightLevel->particles().size(); }

private:
    void create(uint32_t id, uint8_t typeId, glm::vec3 at, glm::vec3 velocity, uint32_t owner = 0) {
        Kestrum::ObjectCreate message;
        message.id = id;
        message.owner = owner;
        message.typeId = typeId;
        message.position = at;
        message.velocity = velocity;
        game_.createObject(message);
    }

    // Shots from the players upwards and bombs from the enemies downwards;
    // each that has gone is fired anew.
    void refire() {
        static constexpr std::array<uint8_t, 6> kinds = {TypeId::SlingshotShot, TypeId::BbGunShot,
                                                         TypeId::SpicyCurryShot, TypeId::BusterShot,
                                                         TypeId::AirplaneShot, TypeId::Bomb};
        for (size_t i = 0; i < shots_.size(); ++i) {
            if (shots_[i] != 0 && ::CoglingGame::fightLevel->findObject(shots_[i])) {
                continue;
            }
            shots_[i] = nextShotId_++;
            const uint8_t kind = kinds[i % kinds.size()];
            const uint32_t owner = static_cast<uint32_t>(i % Players);
            if (kind == TypeId::Bomb) {
                create(shots_[i], kind, {uniform(4.0f, 34.0f), 12.0f, -1.0f}, {0.0f, -0.1f, 0.0f}, FirstEnemyId);
            } else {
                create(shots_[i], kind, {12.0f + 0.6f * static_cast<float>(owner), 5.0f, -1.0f},
                       {uniform(-0.2f, 0.2f), uniform(0.1f, 0.25f), 0.0f}, owner);
            }
        }
    }

    Client game_;
    std::vector<uint32_t> shots_;
    uint32_t nextShotId_ = FirstShotId;
    uint64_t frames_ = 0;
    bool busy_ = false;
};

// One game per process (GLFW does not start twice): the empty level is
// measured first, then the same level filled.
BusyWave* wave = nullptr;

void ClientFrame(benchmark::State& state) {
    if (state.range(0) != 0) {
        wave->fill();
    }
    for (int i = 0; i < 60; ++i) {
        wave->frame();
    }
    double mainCpu = 0.0;
    double processCpu = 0.0;
    double wall = 0.0;
    double objects = 0.0;
    double particles = 0.0;
    for (auto _ : state) {
        const double thread = seconds(CLOCK_THREAD_CPUTIME_ID);
        const double process = seconds(CLOCK_PROCESS_CPUTIME_ID);
        const double start = seconds(CLOCK_MONOTONIC);
        wave->frame();
        wall += seconds(CLOCK_MONOTONIC) - start;
        mainCpu += seconds(CLOCK_THREAD_CPUTIME_ID) - thread;
        processCpu += seconds(CLOCK_PROCESS_CPUTIME_ID) - process;
        objects += static_cast<double>(wave->objects());
        particles += static_cast<double>(wave->particles());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["wall_ms"] = wall / n * 1e3;
    state.counters["main_cpu_ms"] = mainCpu / n * 1e3;
    state.counters["process_cpu_ms"] = processCpu / n * 1e3;
    state.counters["objects"] = objects / n;
    state.counters["particles"] = particles / n;
}

}  // namespace

// 600 frames: ten seconds at 60 a second. Not busy: the same fight level
// with nothing in it (sky, clouds, the airship and the HUD), what every
// frame costs before the first enemy.
BENCHMARK(ClientFrame)->ArgName("busy")->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    auto owned = std::make_unique<BusyWave>();
    wave = owned.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wave = nullptr;
    return 0;
}
