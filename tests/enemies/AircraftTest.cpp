// The aircraft in the server's real fight level: turning at the band's
// edges and at geometry, cruising at its speed, bombing only where there is
// geometry below it, its drops at removal, and a bomb of a real aircraft
// finding a player who stands under it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CoglingGame.h"
#include "EnemyFixture.h"
#include "core/Bits.h"
#include "enemies/EnemyAirLevel1.h"
#include "enemies/EnemyAirLevel4.h"
#include "shots/Bomb.h"
#include "weapons/BombDropper.h"

using namespace EnemiesTest;
using CoglingGame::Enemy;
using CoglingGame::EnemyAir;

namespace {

bool facingLeft(const Enemy& e) {
    return Kestrum::testBit(e.lastRecord().state, Enemy::FacingLeftBit);
}

}  // namespace

TEST(Aircraft, FliesToAndFroAcrossTheBandTurningAtItsEdgesAndCruisingAtItsSpeed) {
    Fight fight;
    const glm::vec2 spawn = fight.level.airSpawnPoints()[4];
    auto* a = fight.spawn<CoglingGame::EnemyAirLevel4>({spawn.x, spawn.y, -1.0f});
    const float speed = a->speed();
    float lowest = spawn.x;
    float highest = spawn.x;
    int turns = 0;
    bool left = facingLeft(*a);
    for (int t = 0; t < 3000; ++t) {
        const float x = a->position().x;
        fight.tick();
        ASSERT_LE(std::fabs(a->velocity().x), speed);
        if (facingLeft(*a) != left) {
            // The turn is decided on the position before the step.
            EXPECT_TRUE(facingLeft(*a) ? x > Enemy::BandRight : x < Enemy::BandLeft) << t << " at " << x;
            left = facingLeft(*a);
            ++turns;
        }
        lowest = std::min(lowest, a->position().x);
        highest = std::max(highest, a->position().x);
        EXPECT_EQ(a->position().y, spawn.y);
    }
    EXPECT_GE(turns, 6);
    EXPECT_LT(lowest, Enemy::BandLeft);
    EXPECT_GT(highest, Enemy::BandRight);
    // Past an edge by less than it takes to turn round at full speed.
    const float overshoot = speed * speed * 256.0f;
    EXPECT_GT(lowest, Enemy::BandLeft - overshoot);
    EXPECT_LT(highest, Enemy::BandRight + overshoot);
}

TEST(Aircraft, AtTheBandsEdgesTheEdgeWinsOverATurnAtGeometry) {
    struct Case {
        const char* name;
        float x;
        float y;
        bool startLeft;
        bool endLeft;
    } cases[] = {
        // Ledge 4 runs from x 15.35 at y 6.48.
        {"in geometry, facing right: turns", 16.0f, 6.3f, false, true},
        {"in geometry, facing left: turns", 16.0f, 6.3f, true, false},
        {"in the clear: keeps on", 16.0f, 8.0f, false, false},
        {"past the right edge", 21.3f, 8.0f, false, true},
        {"past the left edge", 12.2f, 8.0f, true, false},
        {"exactly on the right edge", Enemy::BandRight, 8.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fight fight;
        auto* a = fight.spawn<CoglingGame::EnemyAirLevel1>({c.x, c.y, -1.0f}, c.startLeft ? 1 : 0);
        a->runLocalStep();
        EXPECT_EQ(Kestrum::testBit(a->currentRecord().state, Enemy::FacingLeftBit), c.endLeft);
    }
    // Past the right edge and in geometry there: flipped, then set by the edge.
    Fight fight;
    fight.level.configure({20.5f, 1.5f, 14.75f, 0.5f, 15.1f, 1.2f, 15.35f, 1.9f});
    for (bool startLeft : {false, true}) {
        auto* a = fight.spawn<CoglingGame::EnemyAirLevel1>({21.3f, 4.9f, -1.0f}, startLeft ? 1 : 0);
        a->runLocalStep();
        EXPECT_TRUE(Kestrum::testBit(a->currentRecord().state, Enemy::FacingLeftBit)) << startLeft;
    }
}

TEST(Aircraft, TurningFromFullSpeedPassesThroughRestAndThatTicksBombFallsStraight) {
    Fight fight;
    const float speed = CoglingGame::EnemyAirLevel1::Stats.speed;
    auto* a = fight.spawn<CoglingGame::EnemyAirLevel1>({16.0f, 6.1f, -1.0f}, 1, {speed, 0.0f, 0.0f});
    // A bomb every tick, to see each tick's direction.
    a->dropper().setDelay(0);
    fight.ticks(6);
    std::vector<float> sideways;
    for (const CoglingGame::Bomb* bomb : fight.all<CoglingGame::Bomb>()) {
        EXPECT_EQ(bomb->owner(), a->id());
        sideways.push_back(bomb->velocity().x);
    }
    // Steps of 1/256 from 4/256 down: 3, 2, 1, 0, -1, -2.
    EXPECT_EQ(sideways, (std::vector<float>{0.01f, 0.01f, 0.01f, 0.0f, -0.01f, -0.01f}));
    EXPECT_EQ(a->velocity().x, -2.0f / 256.0f);
    fight.ticks(10);
    EXPECT_EQ(a->velocity().x, -speed);
}

TEST(Aircraft, BombsOnlyWhereGeometryLiesWithinSixUnitsBelow) {
    struct Case {
        const char* name;
        float x;
        float y;
        bool bombs;
    } cases[] = {
        {"over the main platform", 16.0f, 6.1f, true},
        {"just inside the platform", GeometryLeft + 0.05f, 6.1f, true},
        {"just left of the platform", GeometryLeft - 0.06f, 6.1f, false},
        {"right of the steps", GeometryRight + 0.05f, 6.1f, false},
        {"left of the arena", 13.0f, 6.1f, false},
        {"too high above the platform", 16.0f, 13.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fight fight;
        auto* a = fight.spawn<CoglingGame::EnemyAirLevel1>({c.x, c.y, -1.0f});
        ASSERT_TRUE(a->dropper().canFire());
        fight.tick();
        EXPECT_EQ(fight.all<CoglingGame::Bomb>().size(), c.bombs ? 1u : 0u);
        EXPECT_EQ(a->dropper().canFire(), !c.bombs);
    }
}

TEST(Aircraft, DropsWithItsRemovalOnlyDuringAMatch) {
    struct Case {
        const char* name;
        bool match;
        bool rolls;
        uint64_t draws;
    } cases[] = {
        {"a match, the 4 in 5 draw hits", true, true, 15},
        {"a match, the draw misses", true, false, 1},
        {"no match", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fight fight;
        if (c.match) {
            ::CoglingGame::CoglingGame::setGameRunning();
        }
        auto* a = fight.spawn<CoglingGame::EnemyAirLevel1>({13.0f, 12.0f, -1.0f});
        const uint32_t id = a->id();
        a->damage(100, 0);
        fight.ticks(29);
        ASSERT_TRUE(fight.holds(id));
        Kestrum::srand15(seedWhere([&](uint32_t r) { return (r % 5 < 4) == c.rolls; }));
        fight.tick();
        EXPECT_FALSE(fight.holds(id));
        EXPECT_EQ(Kestrum::rand15Draws(), c.draws);
    }
}

TEST(Aircraft, ABombOfARealAircraftFindsAPlayerWhoArrivedUnderItAfterItFell) {
    Fight fight;
    auto* a = fight.spawn<CoglingGame::EnemyAirLevel1>({15.5f, 5.535f, -1.0f});
    fight.tick();
    const std::vector<CoglingGame::Bomb*> bombs = fight.all<CoglingGame::Bomb>();
    ASSERT_EQ(bombs.size(), 1u);
    const uint32_t bombId = bombs[0]->id();
    EXPECT_EQ(bombs[0]->owner(), a->id());

    // Where the bomb will come down to a standing player's head, by its own
    // fall.
    const float head = CoglingGame::FightLevel::MainPlatformY + CoglingGame::FightLevel::MainPlatformHeight +
                       CoglingGame::Player::BoxHeight;
    glm::vec3 p = bombs[0]->position();
    glm::vec3 v = bombs[0]->velocity();
    while (p.y > head) {
        p += v;
        if (v.y > -0.025f) {
            v.y -= 0.0005f;
        }
    }
    // The player steps in only now: only the grid rebuild of the level's own
    // server ticks can put it where the bomb looks.
    CoglingGame::CoglingSling* player = fight.server.player(
        2, {p.x - CoglingGame::Player::BoxWidth / 2.0f, head - CoglingGame::Player::BoxHeight, -1.0f}, &fight.level);
    const uint32_t before = player->hitPoints();
    for (int t = 0; t < 200 && fight.holds(bombId); ++t) {
        fight.tick();
    }
    EXPECT_FALSE(fight.holds(bombId));
    EXPECT_EQ(player->hitPoints(), before - 1);
}
