// What every enemy shares, on real enemies in the server's real fight
// level: the hurt and dying bits tick by tick, removal at the end of the
// dying phase, the killer's rewards, the fourteen draws of the drop table
// and the sprites' depth counter.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EnemyFixture.h"
#include "core/Bits.h"
#include "enemies/EnemyAirLevel1.h"
#include "enemies/EnemyAirLevel2.h"
#include "enemies/EnemyAirLevel3.h"
#include "enemies/EnemyBattleshipLevel1.h"

using namespace EnemiesTest;
using CoglingGame::Enemy;

namespace {

// High above the arena, clear of everything.
const glm::vec3 Sky(16.0f, 12.0f, -1.0f);

// Reads the record of the last step, so a hit shows here only after the next tick and not straight
// after damage.
bool hurt(const Enemy& e) {
    return Kestrum::testBit(e.lastRecord().state, Enemy::HurtBit);
}
bool dying(const Enemy& e) {
    return Kestrum::testBit(e.lastRecord().state, Enemy::DyingBit);
}

}  // namespace

TEST(EnemyBase, AHitSetsTheHurtBitForTheNextStepOnly) {
    Fight fight;
    auto* e = fight.spawn<CoglingGame::EnemyAirLevel2>(Sky);
    fight.tick();
    EXPECT_FALSE(hurt(*e));
    // As a shot stepped after the enemy would in this tick.
    e->damage(5, 0);
    EXPECT_FALSE(hurt(*e));
    fight.tick();
    EXPECT_TRUE(hurt(*e));
    EXPECT_FALSE(dying(*e));
    fight.tick();
    EXPECT_FALSE(hurt(*e));
    // Hits in consecutive ticks keep it set.
    e->damage(5, 0);
    fight.tick();
    e->damage(5, 0);
    fight.tick();
    EXPECT_TRUE(hurt(*e));
    fight.tick();
    EXPECT_FALSE(hurt(*e));
    // Three hits of 5 have landed by now. The flash depends on when they came, not on how many
    // there were.
    EXPECT_EQ(e->hitPoints(), 15u);

    // Armour that swallows the whole hit takes nothing: no flash.
    auto* armoured = fight.spawn<CoglingGame::EnemyAirLevel3>(Sky);
    armoured->damage(1, 0);
    fight.tick();
    EXPECT_FALSE(hurt(*armoured));
    EXPECT_EQ(armoured->hitPoints(), 50u);
}

TEST(EnemyBase, AKillSetsTheDyingBitAndRemovesTheEnemyAtTheEndOfItsLastDyingStep) {
    struct Case {
        const char* name;
        // A function for each case, because the two types are spawned through different instances
        // of the template and at different places.
        std::function<Enemy*(Fight&)> spawn;
        uint32_t dyingDelay;
    } cases[] = {
        {"aircraft", [](Fight& f) { return f.spawn<CoglingGame::EnemyAirLevel1>(Sky); }, 30},
        {"battleship", [](Fight& f) { return f.spawn<CoglingGame::EnemyBattleshipLevel1>({0.0f, 0.0f, -1.0f}); },
         150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fight fight;
        Enemy* e = c.spawn(fight);
        const uint32_t id = e->id();
        // One tick before the kill, so that the battleship has already moved to the start of its
        // course.
        fight.tick();
        EXPECT_EQ(e->dyingDelay(), c.dyingDelay);
        e->damage(e->hitPoints(), 0);
        // Runs one step short of the delay: 29 steps for the aircraft, 149 for the battleship. The
        // tick after the loop is the last dying step and takes the enemy out.
        for (uint32_t step = 1; step < c.dyingDelay; ++step) {
            fight.tick();
            // Asserted before e is used again, as e would dangle if the level had removed it
            // early.
            ASSERT_TRUE(fight.holds(id)) << step;
            EXPECT_TRUE(dying(*e));
            EXPECT_EQ(e->dyingTicks(), step);
            EXPECT_FALSE(e->isDead());
        }
        // A dying enemy keeps its box in the grid up to its last step. The grid knows the box by
        // address, so the entry must go together with the enemy.
        EXPECT_TRUE(fight.level.enemyGrid()->contains(&e->collisionBox()));
        fight.tick();
        EXPECT_FALSE(fight.holds(id));
        EXPECT_TRUE(fight.level.enemyGrid()->boxes().empty());
    }
}

TEST(EnemyBase, TheKillersChefAndWrenchDrawOnlyForTheEffectsHeld) {
    struct Case {
        const char* name;
        // One character for each effect: the space stands for Chef and # for Wrench, the others
        // are there as bystanders.
        std::string effects;
        bool attackerPresent;
        uint64_t draws;
    } cases[] = {
        {"neither", "", true, 0},
        {"Chef", " ", true, 1},
        {"Wrench", "#", true, 1},
        {"both", " #", true, 2},
        {"both among others", "%! \"#", true, 2},
        {"only other effects", "%$", true, 0},
        {"the killer has left", " #", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fight fight;
        const uint32_t killer = 3;
        CoglingGame::CoglingSling* player = fight.server.player(killer, {16.0f, 4.5f, -1.0f}, &fight.level);
        for (char effect : c.effects) {
            player->addEffect(effect, true);
        }
        auto* e = fight.spawn<CoglingGame::EnemyAirLevel1>(Sky);
        // Both calls are needed: the first only marks the player, the second takes it out, so that
        // the killer's id finds nobody when the hit lands.
        if (!c.attackerPresent) {
            fight.level.removeLater(player);
            fight.level.processRemovals();
        }
        // Seeded right before the hit, which sets the draw count to 0 and leaves out draws made
        // while spawning.
        Kestrum::srand15(11);
        e->damage(100, killer);
        EXPECT_EQ(Kestrum::rand15Draws(), c.draws);
        // A hit of 100 is more than the enemy has; the count stops at 0 instead of wrapping
        // around.
        EXPECT_EQ(e->hitPoints(), 0u);
    }
}

TEST(EnemyBase, AKillByAnIdThatNamesNoPlayerRewardsNothing) {
    Fight fight;
    auto* other = fight.spawn<CoglingGame::EnemyAirLevel1>(Sky);
    auto* e = fight.spawn<CoglingGame::EnemyAirLevel1>(Sky);
    Kestrum::srand15(11);
    // Ids are shared by objects of different kinds, so this killer is found but is no player. The
    // second hit names the enemy itself and strikes it when it is already at 0.
    e->damage(100, other->id());
    e->damage(100, e->id());
    EXPECT_EQ(Kestrum::rand15Draws(), 0u);
}

TEST(EnemyBase, OneRollOfTheDropTableMakesFourteenDraws) {
    Fight fight;
    auto* e = fight.spawn<CoglingGame::EnemyAirLevel1>(Sky);
    // The number of draws must not depend on the odds, not even at 1 or 0, or the sequence after a
    // roll would shift with them.
    for (uint32_t odds : {24u, 22u, 26u, 1u, 0u}) {
        Kestrum::srand15(5);
        e->dropPowerups(Sky, odds, odds, odds);
        EXPECT_EQ(Kestrum::rand15Draws(), 14u) << odds;
    }
}

TEST(EnemyBase, TheDepthCounterHandsOut0To204ThenStartsAgain) {
    // The counter is global and other tests advance it by making enemies, so it has to be set to
    // its start here.
    CoglingGame::enemyDepthCounter = 0.0f;
    // 0 to 204 makes 205 values; the call after the loop wraps to 0.
    for (int i = 0; i < 205; ++i) {
        ASSERT_EQ(Enemy::takeDepthOffset(), static_cast<float>(i));
    }
    EXPECT_EQ(Enemy::takeDepthOffset(), 0.0f);
    EXPECT_EQ(Enemy::takeDepthOffset(), 1.0f);
}
