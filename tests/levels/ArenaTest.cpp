// The fight arena as a place and the lobby's draw of its layout, headless.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Random.h"
#include "levels/FightLevel.h"
#include "levels/WaitLevel.h"
#include "physics/CollisionBox.h"
#include "physics/CollisionGrid.h"

using CoglingGame::ArenaLayout;
using CoglingGame::FightLevel;
using CoglingGame::WaitLevel;

namespace {

constexpr float K = 14.2578125f;

struct Box {
    float x, y, width, height;
};

Box boxOf(const Kestrum::CollisionBox* box) {
    return {box->x, box->y, box->width, box->height};
}

void expectBox(const Kestrum::CollisionBox* box, const Box& expected, size_t index) {
    EXPECT_FLOAT_EQ(box->x, expected.x) << "box " << index;
    EXPECT_FLOAT_EQ(box->y, expected.y) << "box " << index;
    EXPECT_FLOAT_EQ(box->width, expected.width) << "box " << index;
    EXPECT_FLOAT_EQ(box->height, expected.height) << "box " << index;
    EXPECT_EQ(box->z, -1.0f) << "box " << index;
    EXPECT_EQ(box->owner, nullptr) << "box " << index;
}

}  // namespace

TEST(Arena, DrawnLayoutsKeepTheirRules) {
    constexpr int Seeds = 5000;
    int leftStarts = 0;
    for (uint32_t i = 1; i <= Seeds; ++i) {
        // Spread out: the first draws of nearby seeds are nearly equal.
        const uint32_t seed = i * 2654435761u;
        Kestrum::srand15(seed);
        const ArenaLayout l = WaitLevel::drawArenaLayout();
        const uint64_t draws = Kestrum::rand15Draws();
        const float x1 = l[0], w1 = l[1], x2 = l[2], w2 = l[3], x3 = l[4], w3 = l[5], x4 = l[6], w4 = l[7];
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The side, x1, one test per later ledge and x4 are always drawn;
        // each test draws once more when it passes (w1's only from the right).
        EXPECT_GE(draws, 6u);
        EXPECT_LE(draws, 11u);
        // Ledge 1 starts at most half a unit from the left end, or from one
        // unit right of it when the ledges climb from the right.
        const bool leftStart = x1 < K + 1.0f;
        leftStarts += leftStart ? 1 : 0;
        if (leftStart) {
            EXPECT_GE(x1, K);
            EXPECT_LE(x1, K + 0.5f);
            EXPECT_EQ(w1, 1.0f);
        } else {
            EXPECT_GE(x1, K + 1.0f);
            EXPECT_LE(x1, K + 3.5f);
            EXPECT_LE(w1, 2.5f);
        }
        EXPECT_EQ(w2, 0.5f);
        EXPECT_TRUE(x2 == K || std::fabs(x2 - x1) <= 0.5f) << x1 << " " << x2;
        EXPECT_TRUE(x3 == K || std::fabs(x3 - x2) <= 0.5f) << x2 << " " << x3;
        EXPECT_EQ(w3, x2 > x3 ? 0.5f : 1.2f);
        if (leftStart) {
            EXPECT_GE(x4, x3);
            EXPECT_LE(x4, x3 + 0.5f);
            EXPECT_TRUE(w4 == 0.25f || (w4 >= 3.0f - (x4 - K) && w4 <= 3.5f - (x4 - K))) << w4;
        } else {
            EXPECT_GE(x4, K);
            EXPECT_LE(x4, K + 0.5f);
            EXPECT_TRUE(w4 == 0.25f || (w4 >= x3 - K - 0.5f && w4 <= x3 - K)) << w4;
        }
        // Nothing a draw gives is changed by the clamp but a negative width.
        const ArenaLayout clamped = FightLevel::clampedLayout(l);
        for (size_t i = 0; i < l.size(); ++i) {
            EXPECT_EQ(clamped[i], i % 2 == 1 && l[i] < 0.0f ? 0.0f : l[i]) << i;
        }
    }
    // Both sides come up about equally often.
    EXPECT_NEAR(leftStarts, Seeds / 2, Seeds / 20);
}

TEST(Arena, ConfigureTwiceLeavesExactlyTheElevenNewBoxesInTheGrid) {
    FightLevel level(true);
    // Built but not registered until the first layout.
    EXPECT_EQ(level.geometryBoxes().size(), FightLevel::PlatformBoxCount);
    EXPECT_TRUE(level.geometryGrid()->boxes().empty());

    level.configure({14.5f, 1.0f, 14.75f, 0.5f, 15.1f, 1.2f, 15.35f, 1.9f});
    const ArenaLayout second{16.0f, 0.0f, 15.5f, 0.5f, 15.0f, 1.2f, 14.3f, 0.25f};
    level.configure(second);

    const auto& boxes = level.geometryBoxes();
    const auto& registered = level.geometryGrid()->boxes();
    ASSERT_EQ(boxes.size(), 11u);
    ASSERT_EQ(registered.size(), 11u);
    for (const Kestrum::CollisionBox* box : boxes) {
        EXPECT_TRUE(level.geometryGrid()->contains(box));
    }
    EXPECT_EQ(level.arenaLayout(), second);

    const float y1 = 4.995f, y2 = y1 + 0.495f, y3 = y2 + 0.495f, y4 = y3 + 0.495f;
    const Box expected[] = {
        {K, 3.5f, 5.0f, 1.0f},
        {16.0f, y1, 0.0f, 0.03f},  // width 0: a box no query finds
        {15.5f, y2, 0.5f, 0.03f},
        {15.0f, y3, 1.2f, 0.03f},
        {14.3f, y4, 0.25f, 0.03f},
        {19.2578125f, y2, 0.25f, 0.03f},
        {19.2578125f, y3, 0.25f, 0.03f},
        {19.2578125f, y4, 0.25f, 0.03f},
        {18.5078125f, 4.5f, 0.75f, 0.75f},
        {18.5078125f - 0.1f, y1, 0.1f, 0.03f},
        {K, 0.0f, 5.0f, 3.5f},
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        expectBox(boxes[i], expected[i], i);
    }
    EXPECT_FLOAT_EQ(y1, 4.995f);
    // The camera's bound is the main platform.
    EXPECT_FLOAT_EQ(boxOf(boxes.front()).width, 5.0f);
}

TEST(Arena, LayoutValuesAreClampedBeforeTheySizeAnything) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, width;
        float clampedX, clampedWidth;
    } cases[] = {
        {15.0f, 1.0f, 15.0f, 1.0f},
        {nan, nan, 0.0f, 0.0f},
        {inf, 1.0f, 0.0f, 1.0f},
        {15.0f, -inf, 15.0f, 0.0f},
        {15.0f, 3.0e38f, 15.0f, FightLevel::Width - 15.0f},
        {-1.0e30f, 2.0f, 0.0f, 2.0f},
        {1.0e30f, 2.0f, FightLevel::Width, 0.0f},
        {15.0f, -0.3f, 15.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const ArenaLayout clamped = FightLevel::clampedLayout({c.x, c.width, c.x, c.width, c.x, c.width, c.x, c.width});
        for (size_t ledge = 0; ledge < 4; ++ledge) {
            EXPECT_EQ(clamped[ledge * 2], c.clampedX) << c.x << " " << c.width;
            EXPECT_EQ(clamped[ledge * 2 + 1], c.clampedWidth) << c.x << " " << c.width;
        }
    }

    // A huge ledge ends at the level's right edge and stands in no more
    // cells of the grid than the level has.
    FightLevel level(true);
    level.configure({15.0f, 3.0e38f, nan, 1.0f, 15.0f, 0.5f, 15.0f, 0.5f});
    const Kestrum::CollisionBox* ledge1 = level.geometryBoxes()[1];
    EXPECT_FLOAT_EQ(ledge1->x + ledge1->width, FightLevel::Width);
    EXPECT_EQ(level.geometryBoxes()[2]->x, 0.0f);
    EXPECT_EQ(level.geometryGrid()->boxes().size(), 11u);
}

TEST(Arena, SpawnPointsAndWalkerLineDoNotDependOnTheLayout) {
    FightLevel level(true);
    level.configure({15.0f, 1.0f, 15.0f, 0.5f, 15.0f, 1.2f, 15.0f, 0.25f});
    for (int32_t index : {0, 1, 7, -3}) {
        EXPECT_EQ(level.spawnPoint(index), glm::vec3(15.2578125f, 4.5f, -1.0f));
    }
    EXPECT_EQ(level.walkerMinX(), 14.2578125f);
    EXPECT_EQ(level.walkerMaxX(), 18.7578125f);
    // 5.535, 6.03, 7.01 and 6.61, each summed in double and then rounded.
    const float heights[] = {5.5349998f, 6.0299997f, 7.0099998f, 6.6099997f};
    ASSERT_EQ(level.airSpawnPoints().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(level.airSpawnPoints()[i].x, i < 4 ? 11.7578125f : 21.2578125f) << i;
        EXPECT_EQ(level.airSpawnPoints()[i].y, heights[i % 4]) << i;
    }
}
