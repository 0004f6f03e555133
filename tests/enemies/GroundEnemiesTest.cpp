// Tanks and walkers in the server's real fight level, stepped tick by tick
// with its own grid rebuilds: the tank's firing position and its bombs, the
// walker's aim, stand and ledge turns, leaving the arena, dying, the drops
// and the destroyed-tank count, and the eight strength rows.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CoglingGame.h"
#include "EnemyFixture.h"
#include "Globals.h"
#include "ObjectKinds.h"
#include "core/Bits.h"
#include "core/Random.h"
#include "elements/CoglingSling.h"
#include "enemies/EnemyTankLevel1.h"
#include "enemies/EnemyTankLevel2.h"
#include "enemies/EnemyTankLevel3.h"
#include "enemies/EnemyTankLevel4.h"
#include "enemies/EnemyWalkerLevel1.h"
#include "enemies/EnemyWalkerLevel2.h"
#include "enemies/EnemyWalkerLevel3.h"
#include "enemies/EnemyWalkerLevel4.h"
#include "physics/CollisionGrid.h"
#include "shots/Bomb.h"
#include "shots/BusterShot.h"
#include "weapons/Weapon.h"

using namespace CoglingGame;

namespace {

constexpr uint32_t Seed = 1515;
// The platform's y is 3.5, so it is 1 high; tanks and walkers standing on it have exactly this y.
constexpr float PlatformTop = 4.5f;
constexpr float Plane = -1.0f;
// Ledge 1 from 13 to 14.5, over nothing on its left; the others out of the way.
const ArenaLayout GroundLayout{13.0f, 1.5f, 20.0f, 1.0f, 22.0f, 1.0f, 24.0f, 1.0f};
// These edges repeat the first two numbers of GroundLayout, 13.0 and 13.0 + 1.5, and have to
// change with them.
constexpr float Ledge1Left = 13.0f;
constexpr float Ledge1Right = 14.5f;
// A walker's y is compared with this for exact equality to tell that it stands on the ledge.
constexpr float Ledge1Top = 4.995f + 0.03f;
// Fourteen draws to a roll of the drop table.
constexpr uint64_t RollDraws = 14;

class Ground : public ::testing::Test {
protected:
    // fight_ is already built when this body runs and has configured the fixture's own layout,
    // which is replaced here. The seed and the cleared global give every test the same start.
    Ground() {
        fight_.level.configure(GroundLayout);
        Kestrum::srand15(Seed);
        tanksDestroyed = 0;
    }

    FightLevel* fight() { return &fight_.level; }
    void step(int ticks = 1) { fight_.ticks(ticks); }
    bool present(uint32_t id) const { return fight_.holds(id); }
    template <typename T>
    size_t count() const {
        return fight_.all<T>().size();
    }
    // Into the fight level, which owns it from here.
    template <typename T>
    T* add(Enemy* (*make)(FightLevel*, glm::vec3), glm::vec3 at) {
        // The cast is unchecked: T has to be the class that make builds or one of its bases, such
        // as EnemyTank for the four tank strengths.
        auto* enemy = static_cast<T*>(make(fight(), at));
        EXPECT_TRUE(fight()->addObject(std::unique_ptr<Kestrum::NetworkedObject>(enemy)));
        return enemy;
    }
    CoglingSling* player(uint32_t id, glm::vec3 at) { return fight_.server.player(id, at, fight()); }
    // Reads the object's current record, where the helpers for shared enemy behaviour read the
    // last one.
    static bool bit(Kestrum::NetworkedObject& o, uint8_t n) { return Kestrum::testBit(o.currentRecord().state, n); }

    EnemiesTest::Fight fight_;
};

}  // namespace

namespace {

// Made with the server's authority, facing right, standing still.
template <typename T>
Enemy* make(FightLevel* level, glm::vec3 at) {
    // The new enemy is not in the level yet and belongs to the caller, who hands it over through
    // add or holds it in a unique_ptr.
    return new T(Kestrum::NetworkedObject::nextId(), level, true, 0, at, glm::vec3(0.0f));
}

}  // namespace

TEST_F(Ground, EachStrengthHasItsRow) {
    struct Case {
        Enemy* (*make)(FightLevel*, glm::vec3);
        uint8_t typeId;
        uint32_t hitPoints;
        uint32_t armour;
        float speed;
        int32_t cost;
        float grey;
        uint8_t weaponSpeed;
        uint8_t weaponDelay;
    } cases[] = {
        {&make<EnemyTankLevel1>, TypeId::EnemyTankLevel1, 250, 0, 0.015625f, 0, 1.0f, 1, 40},
        {&make<EnemyTankLevel2>, TypeId::EnemyTankLevel2, 500, 1, 0.0078125f, 0, 0.75f, 1, 30},
        {&make<EnemyTankLevel3>, TypeId::EnemyTankLevel3, 750, 2, 0.01171875f, 0, 0.5f, 1, 20},
        {&make<EnemyTankLevel4>, TypeId::EnemyTankLevel4, 1000, 3, 0.015625f, 0, 0.0f, 1, 10},
        {&make<EnemyWalkerLevel1>, TypeId::EnemyWalkerLevel1, 6, 0, 0.015625f, 1, 1.0f, 10, 180},
        {&make<EnemyWalkerLevel2>, TypeId::EnemyWalkerLevel2, 20, 0, 0.01953125f, 2, 0.75f, 14, 125},
        {&make<EnemyWalkerLevel3>, TypeId::EnemyWalkerLevel3, 40, 1, 0.01953125f, 5, 0.5f, 18, 70},
        {&make<EnemyWalkerLevel4>, TypeId::EnemyWalkerLevel4, 60, 1, 0.0234375f, 8, 0.0f, 19, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.typeId));
        // Held here and not added to the level, so no step runs and the values are those the
        // constructor left.
        const std::unique_ptr<Enemy> e(c.make(fight(), {15.0f, 5.0f, Plane}));
        const bool tank = isKind(c.typeId, KindGroup::Tank);
        EXPECT_EQ(e->typeId(), c.typeId);
        EXPECT_EQ(e->hitPoints(), c.hitPoints);
        EXPECT_EQ(e->maxHitPoints(), c.hitPoints);
        EXPECT_EQ(e->armour(), c.armour);
        // speed is reached through the tank and walker classes, hence the casts, with the kind of
        // the type id deciding which one is valid.
        EXPECT_EQ(tank ? static_cast<EnemyTank&>(*e).speed() : static_cast<EnemyWalker&>(*e).speed(), c.speed);
        EXPECT_EQ(e->spawnCost(), c.cost);
        EXPECT_EQ(e->tint(), (std::array<float, 4>{c.grey, c.grey, c.grey, 1.0f}));
        ASSERT_NE(e->weapon(), nullptr);
        EXPECT_EQ(e->weapon()->speed(), c.weaponSpeed);
        EXPECT_EQ(e->weapon()->delay(), c.weaponDelay);
        EXPECT_EQ(e->weapon()->power(), 1);
        EXPECT_EQ(e->weapon()->shots(), 1);
        EXPECT_TRUE(e->weapon()->canFire()) << "ready on its first step";
        EXPECT_EQ(e->dyingDelay(), tank ? 30u : 330u);
        EXPECT_EQ(e->sendPeriod(), tank ? 60 : 40);
        const Kestrum::CollisionBox& box = e->collisionBox();
        EXPECT_EQ(box.width, tank ? 0.5f : 0.25390625f);
        EXPECT_EQ(box.height, tank ? 1.0f : 0.39453125f);
        // Position x is 15, so the tank's box starts at 15.25 while the walker's starts at 15.
        EXPECT_EQ(box.x, tank ? 15.25f : 15.0f) << "a tank's box stands a quarter right of it";
    }
}

TEST_F(Ground, ATankBelowTheFirstLedgeHaltsFromX17AndBombsAsOftenAsItsDropperAllows) {
    struct Case {
        const char* name;
        Enemy* (*make)(FightLevel*, glm::vec3);
        // The left edge of the box, not the tank's position: a box at 17 means a position of
        // 16.75.
        float boxX;
        bool halts;
        int delay;
    } cases[] = {
        {"short of 17 it walks on", &make<EnemyTankLevel1>, 16.99f, false, 40},
        {"at 17 it halts", &make<EnemyTankLevel1>, 17.0f, true, 40},
        {"strength 4 bombs every 10 ticks", &make<EnemyTankLevel4>, 17.0f, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one level, so the enemies and bombs of the case before have to go first.
        fight()->clear();
        auto* tank = add<EnemyTank>(c.make, {c.boxX - EnemyTank::BoxOffset, PlatformTop, Plane});
        ASSERT_EQ(tank->collisionBox().x, c.boxX);
        // One step is enough for the tank to count as standing, which the checks below depend on.
        step();
        ASSERT_FALSE(tank->isAirborne());
        // Halting also turns the facing bit to the left, although the bombs go to the right.
        EXPECT_EQ(bit(*tank, Enemy::FacingLeftBit), c.halts);
        EXPECT_EQ(bit(*tank, Enemy::HaltedBit), c.halts);
        EXPECT_EQ(tank->isFiring(), c.halts);
        // Checked after every step here, because a step has to hand the box back at its full
        // height.
        EXPECT_EQ(tank->collisionBox().height, EnemyTank::BoxHeight);
        const float x = tank->position().x;
        if (!c.halts) {
            step();
            EXPECT_EQ(tank->position().x, x + tank->speed() / 3.0f) << "a third of its speed";
            EXPECT_EQ(count<Bomb>(), 0u);
            continue;
        }
        // The first bomb in the first step, to the right.
        const std::vector<Bomb*> bombs = fight_.all<Bomb>();
        ASSERT_EQ(bombs.size(), 1u);
        EXPECT_EQ(bombs[0]->velocity().x, 0.05f);
        EXPECT_EQ(bombs[0]->owner(), tank->id());
        std::vector<int> fired;
        // Covers two full reloads after the first bomb: with a delay of 40 steps 2 to 81, with
        // bombs at 41 and 81; with a delay of 10 steps 2 to 21, with bombs at 11 and 21.
        for (int t = 2; t <= 2 * c.delay + 1; ++t) {
            step();
            // The cooldown reads 0 only right after the step that fired, so this marks the shots
            // without counting bombs, which may be gone by then.
            if (tank->weapon()->cooldown() == 0) {
                fired.push_back(t);
            }
            EXPECT_EQ(tank->collisionBox().height, EnemyTank::BoxHeight);
        }
        EXPECT_EQ(fired, (std::vector<int>{1 + c.delay, 1 + 2 * c.delay}));
        EXPECT_EQ(tank->position().x, x) << "halted";
    }
}

TEST_F(Ground, AWalkerFiresAtAPlayerAheadAndStandsAQuarterOfItsDelay) {
    struct Case {
        const char* name;
        Enemy* (*make)(FightLevel*, glm::vec3);
        bool withPlayer;
        // A quarter of the weapon's delay in whole steps: 180 / 4 is 45, and 15 / 4 is cut down to
        // 3.
        int stands;
    } cases[] = {
        {"strength 1", &make<EnemyWalkerLevel1>, true, 45},
        {"strength 4", &make<EnemyWalkerLevel4>, true, 3},
        {"nothing ahead", &make<EnemyWalkerLevel1>, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fight()->clear();
        const glm::vec3 at(15.0f, PlatformTop, Plane);
        auto* walker = add<EnemyWalker>(c.make, at);
        // 1.9 to the right of the walker and at the same height, which is ahead of it since it is
        // made facing right.
        CoglingSling* target = c.withPlayer ? player(0, {at.x + 1.9f, PlatformTop, Plane}) : nullptr;
        // The first step only sets the walker on the ground; it looks for a player and fires in
        // the second.
        step();
        ASSERT_FALSE(walker->isAirborne());
        EXPECT_FALSE(bit(*walker, Enemy::HaltedBit));
        step();
        EXPECT_EQ(count<BusterShot>(), c.withPlayer ? 1u : 0u);
        EXPECT_EQ(walker->weapon()->canFire(), !c.withPlayer) << "it fired in the step it saw the player";
        // The step that fired counts as the first one stood, so the count starts at 1 if the
        // halted bit is set.
        int stood = bit(*walker, Enemy::HaltedBit) ? 1 : 0;
        const float x = walker->position().x;
        // The limit keeps a walker that stays halted from looping forever; the count then fails
        // the check below.
        while (bit(*walker, Enemy::HaltedBit) && stood < 1000) {
            step();
            if (bit(*walker, Enemy::HaltedBit)) {
                ++stood;
                EXPECT_EQ(walker->position().x, x);
            }
        }
        EXPECT_EQ(stood, c.stands);
        if (target) {
            // Time for the shot to cross the 1.9 to the player, which is long after the walker has
            // started moving again.
            step(120);
            EXPECT_LT(target->hitPoints(), target->maxHitPoints()) << "its shot reached the player";
        }
    }
}

TEST_F(Ground, AWalkerPastTheEndOfALedgeTurnsOneStepInFiveOrWalksOff) {
    const Kestrum::CollisionBox& platform = fight_.platform();
    const float w = EnemyWalker::BoxWidth;
    int turnedAtTheEnd = 0;
    int walkedOff = 0;
    // What a walker does past the end is drawn, so one seed may show only a turn or only a fall.
    // The two totals are checked over all eight seeds together.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        fight()->clear();
        Kestrum::srand15(seed);
        // Starts on the ledge facing right. With a box 0.25390625 wide, its right side passes the
        // end at 14.5 once x reaches 14.24609375.
        auto* walker = add<EnemyWalker>(&make<EnemyWalkerLevel1>, {14.0f, Ledge1Top, Plane});
        bool landing = false;
        for (int t = 0; t < 600; ++t) {
            // Position, facing and draw count are taken before the step, because the walker
            // decides on them as they stood then.
            const glm::vec3 p = walker->position();
            const bool left = bit(*walker, Enemy::FacingLeftBit);
            const bool standing = p.y == Ledge1Top && !walker->isAirborne();
            // Its leading edge over nothing, the rest of it still on the ledge.
            const bool pastEnd = standing && (left ? p.x + 0.1f <= Ledge1Left : p.x + w >= Ledge1Right);
            // Where the main platform's ends below turn it back.
            const bool overPlatformEnd = left ? platform.x >= p.x : p.x >= platform.x + platform.width - w;
            // Kept to recognise the step in which it lands; the step after a landing is left out
            // of the checks below.
            const bool wasAirborne = walker->isAirborne();
            const uint64_t draws = Kestrum::rand15Draws();
            step();
            if (standing && !landing) {
                // Exactly one draw for a step past the end and none elsewhere on the ledge, so a
                // walker in the middle does not use up the generator.
                EXPECT_EQ(Kestrum::rand15Draws() - draws, pastEnd ? 1u : 0u) << "a draw only past the end, x " << p.x;
                // A turn without being past the ledge's end is allowed only where the platform's
                // own end below causes it: the left one, at 14.2578125, lies under the ledge.
                if (bit(*walker, Enemy::FacingLeftBit) != left) {
                    EXPECT_TRUE(pastEnd || overPlatformEnd) << "turned on the ledge at x " << p.x;
                    turnedAtTheEnd += pastEnd ? 1 : 0;
                }
            }
            landing = wasAirborne && !walker->isAirborne();
            // Walking off the right end drops it onto the main platform, which ends this seed's
            // run.
            if (walker->position().y == PlatformTop) {
                ++walkedOff;
                break;
            }
        }
    }
    EXPECT_GT(turnedAtTheEnd, 0);
    EXPECT_GT(walkedOff, 0);
}

TEST_F(Ground, LeavingTheBandOrFallingBelowTheArenaDestroysAtOnceAndATankCountsOnce) {
    ::CoglingGame::CoglingGame::setGameRunning();
    struct Case {
        const char* name;
        Enemy* (*make)(FightLevel*, glm::vec3);
        // The platform spans 14.2578125 to 19.2578125, so 12.25 and 21.26 lie just over 2 units
        // beyond its ends. A y of 2.5 is one unit below the platform's 3.5.
        glm::vec3 at;
        bool tank;
    } cases[] = {
        {"tank left of the band", &make<EnemyTankLevel1>, {12.25f, PlatformTop, Plane}, true},
        {"tank right of it", &make<EnemyTankLevel3>, {21.26f, PlatformTop, Plane}, true},
        {"tank below the arena", &make<EnemyTankLevel2>, {16.0f, 2.5f, Plane}, true},
        {"walker left of the band", &make<EnemyWalkerLevel1>, {12.25f, PlatformTop, Plane}, false},
        {"walker below the arena", &make<EnemyWalkerLevel4>, {16.0f, 2.5f, Plane}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fight()->clear();
        tanksDestroyed = 0;
        auto* enemy = add<Enemy>(c.make, c.at);
        // The id is needed after the tick below, when the pointer no longer leads anywhere.
        const uint32_t id = enemy->id();
        // The step on its own, as the level would run it: its box is whole again.
        enemy->runLocalStep();
        // The step only marks the enemy dead. It stays in the level until a tick removes it, so it
        // can still be read here.
        EXPECT_TRUE(enemy->isDead());
        EXPECT_EQ(enemy->collisionBox().height, c.tank ? EnemyTank::BoxHeight : EnemyWalker::BoxHeight);
        // The count goes up in the step that destroys the tank, not at its removal. The checks
        // further down show that the extra step does not count it again.
        EXPECT_EQ(tanksDestroyed, c.tank ? 1u : 0u);
        const uint64_t draws = Kestrum::rand15Draws();
        // The level steps it once more before it goes.
        step();
        EXPECT_FALSE(present(id));
        // Eight rolls of 14 draws make at least 112 for a tank. A walker that left the arena drops
        // nothing and draws nothing.
        if (c.tank) {
            // In a running match, eight rolls of the drop table.
            EXPECT_GE(Kestrum::rand15Draws() - draws, 8 * RollDraws);
        } else {
            EXPECT_EQ(Kestrum::rand15Draws(), draws);
        }
        step(3);
        EXPECT_EQ(tanksDestroyed, c.tank ? 1u : 0u) << "counted once";
    }
}

TEST_F(Ground, AKilledTankBombsOnForThirtyStepsAndGoesWithItsDrops) {
    ::CoglingGame::CoglingGame::setGameRunning();
    // At position 17 the box starts at 17.25, past the halting point of 17, so the tank fires from
    // its first step.
    auto* tank = add<EnemyTank>(&make<EnemyTankLevel4>, {17.0f, PlatformTop, Plane});
    const uint32_t id = tank->id();
    step(5);
    ASSERT_TRUE(tank->isFiring());
    // Armour takes its share off a hit, so it is added on top: 1000 + 3 brings the tank to exactly
    // 0.
    tank->damage(tank->hitPoints() + tank->armour(), 999);
    ASSERT_EQ(tank->hitPoints(), 0u);
    // Five ticks have passed, so the loop's steps 1 to 29 are ticks 6 to 34. With bombs every ten
    // ticks after the first, three fall in that span.
    int bombs = 0;
    for (int t = 1; t <= 30; ++t) {
        ASSERT_TRUE(present(id)) << t;
        const uint64_t draws = Kestrum::rand15Draws();
        step();
        // The thirtieth step removes the tank, so the loop has to leave before the lines below use
        // the pointer.
        if (t == 30) {
            EXPECT_GE(Kestrum::rand15Draws() - draws, 8 * RollDraws);
            break;
        }
        EXPECT_TRUE(bit(*tank, Enemy::DyingBit)) << t;
        EXPECT_EQ(tank->collisionBox().height, EnemyTank::BoxHeight);
        // No draw in the dying steps before the last: bombing costs none, and the drops wait for
        // the removal.
        EXPECT_EQ(Kestrum::rand15Draws(), draws) << t;
        bombs += tank->weapon()->cooldown() == 0 ? 1 : 0;
    }
    EXPECT_FALSE(present(id));
    // Its dropper fired on the first step and every ten since: ticks 11, 21 and 31.
    EXPECT_EQ(bombs, 3);
    EXPECT_EQ(tanksDestroyed, 1u);
}

TEST_F(Ground, AKilledWalkerDropsAtOnceAndSinksOutOfTheArenaWithItsBoxAside) {
    ::CoglingGame::CoglingGame::setGameRunning();
    auto* walker = add<EnemyWalker>(&make<EnemyWalkerLevel2>, {15.0f, PlatformTop, Plane});
    const uint32_t id = walker->id();
    // Lets the walker land before it is hit, so that it sinks from the platform's top.
    step(2);
    walker->damage(walker->hitPoints() + walker->armour(), 999);
    const uint64_t draws = Kestrum::rand15Draws();
    step();
    // Unlike a tank, a walker drops in its first dying step and the flag keeps this to once while
    // it sinks.
    EXPECT_TRUE(walker->hasDropped());
    const uint64_t drawn = Kestrum::rand15Draws() - draws;
    // One draw decides whether it drops at all. If not, that is the only one; if so, at least one
    // roll of 14 follows, which makes 15 or more.
    EXPECT_TRUE(drawn == 1 || drawn >= 1 + RollDraws) << drawn;
    // The box is parked at the origin, away from the sinking walker, so that shots at the place
    // where it sinks no longer meet it.
    EXPECT_EQ(walker->collisionBox().x, 0.0f);
    EXPECT_EQ(walker->collisionBox().y, 0.0f);
    EXPECT_TRUE(fight()->enemyGrid()->contains(&walker->collisionBox())) << "it still counts as an enemy";
    // It sinks 0.025 a step until its next step finds it a unit below the platform.
    int sinks = 1;
    // Subtracts in the same small steps as the walker instead of dividing 2.0 by 0.025, so that
    // rounding falls the same way; the result is about 80.
    for (float y = PlatformTop - 0.025f; y > PlatformTop - 2.0f; y -= 0.025f) {
        ++sinks;
    }
    // Starts at 1 because the step after the hit has already sunk it once.
    int ticks = 1;
    float y = walker->position().y;
    // The walker is gone long before its dying delay of 330 would be up; leaving the arena ends it
    // first.
    while (present(id) && ticks < 400) {
        step();
        ++ticks;
        // Asked again after the step, as the pointer is good only while the level holds the
        // walker.
        if (present(id)) {
            EXPECT_LT(walker->position().y, y);
            y = walker->position().y;
        }
    }
    // One more than the sinks, for the step that finds it too low and removes it.
    EXPECT_EQ(ticks, sinks + 1);
    EXPECT_EQ(tanksDestroyed, 0u);
}
