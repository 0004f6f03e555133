// One server tick's work on a deferred collision grid of the game's level
// (39.0625 × 15.625): the rebuild with 300 boxes, then 1000 rectangle queries
// of shot and enemy size and 200 segment queries (bombers looking down,
// walkers looking ahead). Argument: the cell size in hundredths (50 or 20).
// Every iteration is a different tick (the boxes moved, other queries), as
// in a match: repeating one tick would let the branch predictor learn it.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "physics/CollisionBox.h"
#include "physics/CollisionGrid.h"

using Kestrum::CollisionBox;
using Kestrum::CollisionGrid;

namespace {

constexpr float LevelWidth = 39.0625f;
constexpr float LevelHeight = 15.625f;
constexpr float Plane = -1.0f;
constexpr int BoxCount = 300;
constexpr int RectangleQueries = 1000;
constexpr int SegmentQueries = 200;
constexpr int Ticks = 32;

struct Size {
    float width, height;
};
// Enemies (air, battleship, tank, walker) and players.
constexpr Size BodySizes[] = {{0.50390625f, 0.375f}, {0.9609375f, 0.91015625f}, {0.5f, 1.0f},
                              {0.25390625f, 0.39453125f}, {0.140625f, 0.1953125f}};
// Shots, and the bomb's blast.
constexpr Size ShotSizes[] = {{0.03125f, 0.03125f}, {0.0625f, 0.0625f}, {0.08f, 0.08f}, {0.3125f, 0.3125f}};

struct Segment {
    glm::vec2 a, b;
};

class TickSequence {
public:
    explicit TickSequence(float cellSize) : grid_(true, cellSize, 32, LevelWidth, LevelHeight) {
        std::mt19937 engine(1234);
        auto uniform = [&](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(engine);
        };
        boxes_.reserve(BoxCount);
        for (int i = 0; i < BoxCount; ++i) {
            const Size s = BodySizes[i % 5];
            boxes_.emplace_back(0.0f, 0.0f, Plane, s.width, s.height);
        }
        for (auto& box : boxes_) {
            grid_.add(&box);
        }
        for (int t = 0; t < Ticks; ++t) {
            Tick& tick = ticks_[t];
            for (const auto& box : boxes_) {
                tick.places.emplace_back(uniform(0, LevelWidth - box.width), uniform(0, LevelHeight - box.height));
            }
            for (int i = 0; i < RectangleQueries; ++i) {
                // Seven in ten are shots, the rest enemies and players.
                const Size s = i % 10 < 7 ? ShotSizes[i % 4] : BodySizes[i % 5];
                tick.queries.emplace_back(uniform(-0.5f, LevelWidth), uniform(-0.5f, LevelHeight), Plane, s.width,
                                          s.height);
            }
            for (int i = 0; i < SegmentQueries; ++i) {
                const glm::vec2 a(uniform(0, LevelWidth), uniform(0, LevelHeight));
                const glm::vec2 b = i % 2 ? a - glm::vec2(0, 6) : a + glm::vec2(i % 4 ? 2.0f : -2.0f, 0);
                tick.segments.push_back({a, b});
            }
        }
    }

    // The boxes move to the next tick's places; the grid sees it at rebuild.
    void next() {
        current_ = (current_ + 1) % Ticks;
        const auto& places = ticks_[current_].places;
        for (size_t i = 0; i < boxes_.size(); ++i) {
            boxes_[i].x = places[i].x;
            boxes_[i].y = places[i].y;
        }
    }
    void rebuild() { grid_.rebuild(); }
    size_t rectangles() {
        size_t found = 0;
        for (const auto& q : ticks_[current_].queries) {
            found += grid_.query(q).size();
        }
        return found;
    }
    size_t segments() {
        size_t found = 0;
        for (const auto& s : ticks_[current_].segments) {
            found += grid_.querySegment(s.a, s.b, Plane).size();
        }
        return found;
    }

private:
    struct Tick {
        std::vector<glm::vec2> places;
        std::vector<CollisionBox> queries;
        std::vector<Segment> segments;
    };
    CollisionGrid grid_;
    std::vector<CollisionBox> boxes_;
    Tick ticks_[Ticks];
    int current_ = 0;
};

float cellOf(const benchmark::State& state) {
    return static_cast<float>(state.range(0)) / 100.0f;
}

// Each iteration is the next tick. With the rebuild timed, moving the boxes
// (a few hundred stores, as the objects move in a real tick) is timed too;
// otherwise both happen outside the timing, which costs Google Benchmark's
// pause about a microsecond per iteration.
template <typename Work>
void runTicks(benchmark::State& state, bool timeRebuild, Work work) {
    TickSequence ticks(cellOf(state));
    size_t found = 0;
    for (auto _ : state) {
        if (timeRebuild) {
            ticks.next();
            ticks.rebuild();
        } else {
            state.PauseTiming();
            ticks.next();
            ticks.rebuild();
            state.ResumeTiming();
        }
        found += work(ticks);
    }
    benchmark::DoNotOptimize(found);
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void WholeTick(benchmark::State& state) {
    runTicks(state, true, [](TickSequence& ticks) { return ticks.rectangles() + ticks.segments(); });
}

void Rebuild(benchmark::State& state) {
    runTicks(state, true, [](TickSequence&) { return size_t{0}; });
}

void RectangleQueries1000(benchmark::State& state) {
    runTicks(state, false, [](TickSequence& ticks) { return ticks.rectangles(); });
}

void SegmentQueries200(benchmark::State& state) {
    runTicks(state, false, [](TickSequence& ticks) { return ticks.segments(); });
}

}  // namespace

BENCHMARK(WholeTick)->Arg(50)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(Rebuild)->Arg(50)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(RectangleQueries1000)->Arg(50)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(SegmentQueries200)->Arg(50)->Arg(20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
