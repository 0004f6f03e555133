// The fixed-step loop's accounting, driven headless by a scripted clock.

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <memory>
#include <vector>

#include "core/Clock.h"
#include "core/Game.h"
#include "support/ScriptedClock.h"

using TestSupport::ScriptedClock;

namespace {

// Records how many ticks each loop pass ran, keyed by the clock reading
// that started the pass.
class CountingGame : public Kestrum::Game {
public:
    // The game owns the clock after setClock. The raw pointer is taken before the move so the test
    // can still count readings and sleeps.
    explicit CountingGame(std::vector<double> times) : Game("", true) {
        auto clock = std::make_unique<ScriptedClock>(std::move(times));
        clock_ = clock.get();
        setClock(std::move(clock));
    }
    // The first reading only starts the loop, so pass 1 begins with the second one, and the number
    // of readings less one is the current pass.
    void update() override { ++ticksInPass[clock_->readings() - 1]; }
    void onStallDropped() override { stallsAtPass.push_back(clock_->readings() - 1); }

    // Passes without a tick have no entry in the map and are filled in as 0, so the result has one
    // number for each pass.
    std::vector<int> ticksPerPass() const {
        std::vector<int> result;
        for (int pass = 1; pass < clock_->readings(); ++pass) {
            auto it = ticksInPass.find(pass);
            result.push_back(it == ticksInPass.end() ? 0 : it->second);
        }
        return result;
    }

    ScriptedClock* clock_;
    std::map<int, int> ticksInPass;
    std::vector<int> stallsAtPass;
};

}  // namespace

// A tick lasts about 16.67 ms and a pass runs at most three. After 40 ms two are due and 6.67 ms
// stay over; another 10.1 ms make 16.77, enough for one more. 250 ms hold 15 ticks, spread over
// five passes.
TEST(MainLoop, TicksPerPass) {
    struct Case {
        const char* name;
        std::vector<double> times;  // first reading starts the loop
        std::vector<int> expected;
    } cases[] = {
        {"40 ms runs two ticks and keeps about 6.67", {0, 40, 50.1}, {2, 1}},
        {"the 6.67 kept is not a whole tick", {0, 40, 49.9}, {2, 0}},
        {"100 ms runs three now and three more later", {0, 100, 100, 100}, {3, 3, 0}},
        {"a 300 ms stall is dropped", {0, 300, 300}, {0, 0}},
        {"after a stall the loop continues from now", {0, 300, 320}, {0, 1}},
        {"a stall does not drop the backlog", {0, 100, 400, 400}, {3, 3, 0}},
        {"exactly 250 ms is not a stall", {0, 250, 250, 250, 250, 250, 250}, {3, 3, 3, 3, 3, 0}},
        {"nothing due sleeps", {0, 5, 10}, {0, 0}},
    };
    for (const auto& c : cases) {
        CountingGame game(c.times);
        game.run();
        EXPECT_EQ(game.ticksPerPass(), c.expected) << c.name;
        EXPECT_EQ(game.tickCount(), static_cast<uint32_t>(std::accumulate(c.expected.begin(), c.expected.end(), 0)))
            << c.name;
    }
}

// The passes at 5, 10 and 21 ms have nothing due and sleep. The one at 20 ms runs a tick and does
// not.
TEST(MainLoop, SleepsOnlyWhenNoTickIsDue) {
    CountingGame game({0, 5, 10, 20, 21});
    game.run();
    EXPECT_EQ(game.ticksPerPass(), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(game.clock_->sleeps(), 3);
}

TEST(MainLoop, SleepsUntilTheNextTickIsDue) {
    const double tick = 1000.0 / 60.0;
    struct Case {
        const char* name;
        std::vector<double> times;
        std::vector<double> sleeps;
    } cases[] = {
        {"the rest of the tick", {0, 5, 10}, {tick - 5, tick - 10}},
        {"what the backlog leaves", {0, 40, 49.9}, {tick - (9.9 + 40 - 2 * tick)}},
        {"a whole tick after a stall", {0, 300, 305}, {tick, tick - 5}},
    };
    for (const auto& c : cases) {
        CountingGame game(c.times);
        game.run();
        const std::vector<double>& slept = game.clock_->sleptMs();
        ASSERT_EQ(slept.size(), c.sleeps.size()) << c.name;
        for (size_t i = 0; i < slept.size(); ++i) {
            EXPECT_NEAR(slept[i], c.sleeps[i], 1e-3) << c.name << ", sleep " << i;
        }
    }
}

// Sleeps end a little late, as the system's do: an idle second still runs
// its sixty ticks, and wakes the loop about once for each.
TEST(MainLoop, AnIdleSecondWakesTheLoopOncePerTick) {
    class OversleepingClock : public Kestrum::Clock {
    public:
        double nowMs() override {
            if (now_ >= 1000.0) {
                Kestrum::Game::quit();
            }
            return now_;
        }
        void sleepMs(double ms) override {
            now_ += ms + 0.08;
            ++sleeps;
        }
        int sleeps = 0;

    private:
        double now_ = 0.0;
    };
    Kestrum::Game game("", true);
    auto clock = std::make_unique<OversleepingClock>();
    OversleepingClock* watched = clock.get();
    game.setClock(std::move(clock));
    game.run();
    EXPECT_GE(game.tickCount(), 59u);
    EXPECT_LE(game.tickCount(), 60u);
    EXPECT_LE(watched->sleeps, static_cast<int>(game.tickCount()) + 1);
}

TEST(MainLoop, ServerFpsCountsTicks) {
    std::vector<double> times;
    // Readings every 5 ms for a little over two seconds, long enough for full seconds to be
    // counted. One tick either side of 60 is accepted.
    for (double t = 0; t <= 2100; t += 5) {
        times.push_back(t);
    }
    CountingGame game(times);
    game.run();
    EXPECT_GE(Kestrum::Game::fps(), 59);
    EXPECT_LE(Kestrum::Game::fps(), 61);
}

TEST(MainLoop, QuitEndsTheLoopAfterThePass) {
    // Asks to quit on its first tick. 50 ms make three ticks due in that pass, and the reading at
    // 100 is not taken.
    class QuittingGame : public CountingGame {
    public:
        QuittingGame() : CountingGame({0, 50, 100, 150}) {}
        void update() override {
            CountingGame::update();
            Kestrum::Game::quit();
        }
    } game;
    game.run();
    // The pass that asked to quit still runs its three ticks.
    EXPECT_EQ(game.tickCount(), 3u);
    EXPECT_EQ(game.clock_->readings(), 2);
}

TEST(MainLoop, NotRunningReturnsAtOnce) {
    CountingGame game({0, 100});
    // Called directly instead of through run(), so the loop leaves without even reading the clock.
    game.mainLoop();
    EXPECT_EQ(game.tickCount(), 0u);
    EXPECT_EQ(game.clock_->readings(), 0);
}

TEST(MainLoop, TellsTheGameOfEveryStallItDrops) {
    struct Case {
        const char* name;
        std::vector<double> times;
        // Only a gap above 250 ms counts. In the second case the gaps are 300, 10 and 390, so
        // passes 1 and 3 are listed.
        std::vector<int> stalls;  // the passes that dropped one
    } cases[] = {
        {"a second's stall", {0, 1000, 1010}, {1}},
        {"two stalls", {0, 300, 310, 700}, {1, 3}},
        {"exactly 250 ms is caught up", {0, 250, 250}, {}},
        {"steady ticks", {0, 17, 34, 51}, {}},
    };
    for (const auto& c : cases) {
        CountingGame game(c.times);
        game.run();
        EXPECT_EQ(game.stallsAtPass, c.stalls) << c.name;
    }
}
