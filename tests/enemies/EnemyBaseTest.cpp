// What every enemy shares, on real enemies in the server's real fight
// level: the hurt and dying bits tick by tick, removal at the end of the
// dying phase, the killer's rewards, the fourteen draws of the drop table
// and the sprites' depth counter.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "EnemyFixture.h"
#include "core/Bits.h"
#include "enemies/EnemyAirLevel1.h"
#include "enemies/EnemyAirLevel2.h"
#include "enemies/EnemyAirLevel3.h"
#include "enemies/EnemyBattleshipLevel1.h"
#include "particles/ExplodeParticle.h"
#include "render/DrawableFilled.h"
#include "world/Particle.h"

using namespace EnemiesTest;
using CoglingGame::Enemy;

namespace {

// High above the arena, clear of everything.
const glm::vec3 Sky(16.0f, 12.0f, -1.0f);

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
        fight.tick();
        EXPECT_EQ(e->dyingDelay(), c.dyingDelay);
        e->damage(e->hitPoints(), 0);
        for (uint32_t step = 1; step < c.dyingDelay; ++step) {
            fight.tick();
            ASSERT_TRUE(fight.holds(id)) << step;
            EXPECT_TRUE(dying(*e));
            EXPECT_EQ(e->dyingTicks(), step);
            EXPECT_FALSE(e->isDead());
        }
        EXPECT_TRUE(fight.level.enemyGrid()->contains(&e->collisionBox()));
        fight.tick();
        EXPECT_FALSE(fight.holds(id));
        EXPECT_TRUE(fight.level.enemyGrid()->boxes().empty());
    }
}

TEST(EnemyBase, TheKillersChefAndWrenchDrawOnlyForTheEffectsHeld) {
    struct Case {
        const char* name;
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
        if (!c.attackerPresent) {
            fight.level.removeLater(player);
            fight.level.processRemovals();
        }
        // Nothing dropped, so no pick-up draws its hop.
        Kestrum::srand15(seedWhereHits({24, 24}, [](const std::vector<size_t>& hits) { return hits.empty(); }));
        e->damage(100, killer);
        EXPECT_EQ(Kestrum::rand15Draws(), c.draws);
        EXPECT_EQ(e->hitPoints(), 0u);
    }
}

TEST(EnemyBase, TheChefsRewardIsACurryAndTheWrenchsAGearEachOneIn24) {
    namespace TypeId = CoglingGame::TypeId;
    struct Case {
        const char* name;
        std::string effects;
        bool firstHits;
        bool secondHits;
        std::vector<uint8_t> dropped;
    } cases[] = {
        {"Chef hits", " ", true, false, {TypeId::CurryBoost}},
        {"Chef misses", " ", false, false, {}},
        {"Wrench hits", "#", true, false, {TypeId::GearBoost}},
        {"both hit, the curry first", "# ", true, true, {TypeId::CurryBoost, TypeId::GearBoost}},
        {"only the wrench's draw hits", " #", false, true, {TypeId::GearBoost}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fight fight;
        CoglingGame::CoglingSling* player = fight.server.player(3, {16.0f, 4.5f, -1.0f}, &fight.level);
        for (char effect : c.effects) {
            player->addEffect(effect, true);
        }
        auto* e = fight.spawn<CoglingGame::EnemyAirLevel1>(Sky);
        const std::vector<uint32_t> odds(c.effects.size(), 24);
        Kestrum::srand15(seedWhereHits(odds, [&](const std::vector<size_t>& hits) {
            const bool first = !hits.empty() && hits[0] == 0;
            const bool second = !hits.empty() && hits.back() == odds.size() - 1 && odds.size() == 2;
            return first == c.firstHits && (odds.size() < 2 || second == c.secondHits);
        }));
        e->damage(100, 3);
        EXPECT_EQ(fight.pickups(), c.dropped);
        for (const auto& entry : fight.level.objects()) {
            if (CoglingGame::isPickup(entry.second->typeId())) {
                EXPECT_EQ(entry.second->position(), Sky);
            }
        }
        // The effects stay with the player.
        EXPECT_EQ(player->effects().size(), c.effects.size());
    }
}

TEST(EnemyBase, AKillByAnIdThatNamesNoPlayerRewardsNothing) {
    Fight fight;
    auto* other = fight.spawn<CoglingGame::EnemyAirLevel1>(Sky);
    auto* e = fight.spawn<CoglingGame::EnemyAirLevel1>(Sky);
    Kestrum::srand15(11);
    e->damage(100, other->id());
    e->damage(100, e->id());
    EXPECT_EQ(Kestrum::rand15Draws(), 0u);
}

TEST(EnemyBase, OneRollOfTheDropTableMakesFourteenDrawsAndDropsWhatTheyHit) {
    namespace TypeId = CoglingGame::TypeId;
    struct Row {
        uint8_t typeId;
        uint32_t odds;  // 0: the caller's odds
    };
    const std::vector<Row> table = {
        {TypeId::SlingshotEquip, 0}, {TypeId::BbGunEquip, 0},  {TypeId::SpicyCurryEquip, 0},
        {TypeId::ShotBoost, 24},     {TypeId::SpeedBoost, 16}, {TypeId::PowerBoost, 18},
        {TypeId::DelayBoost, 18},    {TypeId::ChefBoost, 24},  {TypeId::WrenchBoost, 24},
        {TypeId::SpringBoost, 24},   {TypeId::ShoesBoost, 24}, {TypeId::BinocularsBoost, 24},
        {TypeId::ShieldBoost, 18},   {TypeId::AirplaneEquip, 500},
    };
    size_t dropped = 0;
    for (uint32_t odds : {24u, 22u, 26u, 2u, 1u}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::to_string(odds) + " seed " + std::to_string(seed));
            Fight fight;
            auto* e = fight.spawn<CoglingGame::EnemyAirLevel1>(Sky);
            std::vector<uint32_t> chances;
            for (const Row& row : table) {
                chances.push_back(row.odds == 0 ? odds : row.odds);
            }
            std::vector<uint8_t> expected;
            for (size_t i : hitsFrom(seed, chances)) {
                expected.push_back(table[i].typeId);
            }
            e->dropPowerups(Sky, odds, odds, odds);
            // Fourteen of the table, one for each pick-up's hop.
            EXPECT_EQ(Kestrum::rand15Draws(), 14u + expected.size());
            EXPECT_EQ(fight.pickups(), expected);
            dropped += expected.size();
        }
    }
    EXPECT_GT(dropped, 100u);

    // Odds of 0 (no family passes them) never hit and never divide.
    Fight fight;
    auto* e = fight.spawn<CoglingGame::EnemyAirLevel1>(Sky);
    Kestrum::srand15(5);
    e->dropPowerups(Sky, 0, 0, 0);
    EXPECT_EQ(Kestrum::rand15Draws(), 14u + fight.pickups().size());
}

namespace {

// An aircraft whose sprite is narrower and lower than a pixel.
class SpeckAircraft : public CoglingGame::EnemyAirLevel1 {
public:
    using EnemyAirLevel1::EnemyAirLevel1;
    void buildPresentation() override {
        const float side = 0.5f / 256.0f;
        presentSprite(std::make_unique<Kestrum::DrawableFilled>(
            Kestrum::DrawableFilled::Points{0.0f, 0.0f, side, 0.0f, side, side, 0.0f, side}, 0.0f));
    }
    void burst() { explode(position(), nullptr); }
};

}  // namespace

TEST(EnemyBase, AnExplosionOnASpriteUnderAPixelStaysAtItsCornerWithoutDividingByZero) {
    Fight fight;
    auto* e = fight.spawn<SpeckAircraft>(Sky);
    e->buildPresentation();
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        Kestrum::srand15(seed);
        e->burst();
        EXPECT_EQ(Kestrum::rand15Draws(), 4u);
    }
    ASSERT_EQ(fight.level.particles().size(), 8u);
    for (const Kestrum::Particle* p : fight.level.particles()) {
        const auto* x = static_cast<const CoglingGame::ExplodeParticle*>(p);
        EXPECT_EQ(x->shape()->x(), Sky.x);
        EXPECT_EQ(x->shape()->y(), Sky.y);
    }
}

TEST(EnemyBase, TheDepthCounterHandsOut0To204ThenStartsAgain) {
    CoglingGame::enemyDepthCounter = 0.0f;
    for (int i = 0; i < 205; ++i) {
        ASSERT_EQ(Enemy::takeDepthOffset(), static_cast<float>(i));
    }
    EXPECT_EQ(Enemy::takeDepthOffset(), 0.0f);
    EXPECT_EQ(Enemy::takeDepthOffset(), 1.0f);
}
