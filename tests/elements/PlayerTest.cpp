// The player on a headless server: walking, the held jump, falling out of
// the level, death and the dead-player list, weapon changes, effects and
// the trigger, with a fixed seed.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ElementsFixture.h"
#include "Globals.h"
#include "core/Bits.h"
#include "core/Random.h"
#include "levels/FightLevel.h"
#include "levels/WaitLevel.h"
#include "shots/SlingshotShot.h"

using namespace ElementsTest;
using CoglingGame::CoglingSling;
using CoglingGame::Player;

namespace {

// One bit per button in the state byte of a record, so masks combine with |: Left | Right is 3 and
// Right | Jump | Fire is 14.
constexpr uint8_t Left = 1;
constexpr uint8_t Right = 2;
constexpr uint8_t Jump = 4;
constexpr uint8_t Fire = 8;

// One server tick of the player's own steps.
void tick(Player& player, uint8_t buttons) {
    // The buttons must be in the record before the two steps run, since those steps act on it.
    // runLocalStep is not part of this tick, because it fills the record from the control reader
    // and would replace these buttons.
    player.currentRecord().state = buttons;
    player.runSimulate();
    player.runServerStep();
}

// A position is the low corner of the player's box, so half the width and height lead to the
// centre. Aims are measured from there: an aim at the centre plus (2, 0) gives the direction (2,
// 0).
glm::vec3 centreOf(const Player& player) {
    const glm::vec3 p = player.position();
    return {p.x + Player::BoxWidth / 2.0f, p.y + Player::BoxHeight / 2.0f, p.z};
}

class PlayerTest : public ::testing::Test {
protected:
    // Reseeding before each test makes its random draws independent of which tests ran earlier in
    // the same process.
    void SetUp() override { Kestrum::srand15(4242); }
    Server server;
};

}  // namespace

// From rest the speed grows by one unit per tick up to its peak and then swings between the peak
// and one unit less. The plain peak is 6 units; the shoes add 0.01171875, which is 3/256, so
// theirs is 9.
TEST_F(PlayerTest, WalkingSpeedsFromRest) {
    struct Case {
        const char* name;
        float extraSpeed;
        uint8_t buttons;
        std::vector<int> sixteenths;  // v.x in 1/256 after each tick
    } cases[] = {
        {"right", 0.0f, Right, {1, 2, 3, 4, 5, 6, 5, 6, 5, 6, 5, 6}},
        {"right with shoes", 0.01171875f, Right, {1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 9, 8}},
        {"left", 0.0f, Left, {-1, -2, -3, -4, -5, -6, -5, -6, -5, -6}},
        {"both: the left step undoes the right one", 0.0f, Left | Right, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new player per case starts from rest and without the extra speed of the case before.
        // Id 3 is used again, which is why the player is removed at the end of the loop.
        CoglingSling* player = server.player(3, {14.0f, Arena::FloorTop, -1.0f});
        player->addSpeed(c.extraSpeed);
        for (size_t i = 0; i < c.sixteenths.size(); ++i) {
            tick(*player, c.buttons);
            // Exact comparison works here because small multiples of 1/256 have no rounding error
            // in a float.
            EXPECT_EQ(player->velocity().x, static_cast<float>(c.sixteenths[i]) * Unit) << "tick " << i + 1;
            EXPECT_EQ(player->position().y, Arena::FloorTop);
        }
        server.arena.removeObject(player);
    }
}

// The jump bonus counts in ticks, each adding one more tick of full rise: 21 without a bonus, 21 +
// 30 = 51 with 30. The bonus does not make the rise faster.
TEST_F(PlayerTest, AHeldJumpRisesAtTheStepLimitForItsTicksAndFallsAtTheSameLimit) {
    struct Case {
        float jumpBonus;
        int fullRiseTicks;  // ticks rising by the step limit, 0.0234375
    } cases[] = {{0.0f, 21}, {30.0f, 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumpBonus);
        CoglingSling* player = server.player(3, {14.0f, Arena::FloorTop, -1.0f});
        player->addJumpBonus(c.jumpBonus);
        tick(*player, 0);  // the jump needs a released button while standing
        int fullRise = 0;
        float maxFall = 0.0f;
        bool landed = false;
        // Jump stays held for the whole flight. The bound of 600 ticks only ends the loop if the
        // player never lands, and the assertion after it then reports that.
        for (int i = 0; i < 600 && !landed; ++i) {
            const float before = player->position().y;
            tick(*player, Jump);
            const float dy = player->position().y - before;
            // Only ticks that rise by exactly 6 units count, so the slower ticks around the top of
            // the jump are left out.
            fullRise += dy == 6.0f * Unit ? 1 : 0;
            // While the player rises, -dy is negative and leaves the maximum alone, so this
            // records the fastest fall only.
            maxFall = std::max(maxFall, -dy);
            // The first tick is excluded because a player who has not yet left the floor would
            // otherwise be taken for one who has landed.
            landed = i > 0 && player->position().y == Arena::FloorTop;
        }
        EXPECT_EQ(fullRise, c.fullRiseTicks);
        EXPECT_EQ(maxFall, 6.0f * Unit);
        // The checks below assume a player standing on the floor, so the test stops here if it is
        // still in the air.
        ASSERT_TRUE(landed);
        // Still holding: no second jump.
        for (int i = 0; i < 30; ++i) {
            tick(*player, Jump);
            EXPECT_EQ(player->position().y, Arena::FloorTop);
        }
        // One tick on the floor without the button makes the jump available again. The two Jump
        // ticks that follow give the player time to be visibly above the floor.
        tick(*player, 0);
        tick(*player, Jump);
        tick(*player, Jump);
        EXPECT_GT(player->position().y, Arena::FloorTop) << "released while standing: it jumps again";
        server.arena.removeObject(player);
    }
}

// In the lobby a fall out of the level puts the player back at a fixed point and takes one hit
// point, stopping at 0. Reaching 0 there neither sets justDied nor lists the player as dead in the
// fight level.
TEST_F(PlayerTest, FallingOutOfTheLobbyCostsAHitPointAndDeathThereIsNoDeathInTheMatch) {
    CoglingSling* player = server.player(3, {5.0f, 0.01f, -1.0f}, CoglingGame::waitLevel);
    const glm::vec3 respawn(15.2578125f, 4.5f, -1.0f);
    int falls = 0;
    // Six falls are one more than the five starting hit points, so the last one shows that a
    // player at 0 stays at 0.
    for (int i = 0; i < 5000 && falls < 6; ++i) {
        const uint32_t before = player->hitPoints();
        tick(*player, 0);
        // A fall is recognised by the exact respawn position together with a downward speed. The
        // speed tells a player just put back from one resting at that point.
        if (player->position() == respawn && player->velocity().y < 0.0f) {
            ++falls;
            // Hit points are unsigned, so the expected loss is capped at what was left: 5 becomes
            // 4, while 0 stays 0 instead of wrapping around.
            EXPECT_EQ(player->hitPoints(), before - std::min(before, 1u)) << "fall " << falls;
            EXPECT_LT(player->velocity().y, 0.0f) << "the velocity stays";
        }
    }
    EXPECT_EQ(falls, 6);
    EXPECT_EQ(player->hitPoints(), 0u);
    EXPECT_FALSE(player->justDied());
    EXPECT_TRUE(CoglingGame::fightLevel->deadPlayers().empty());

    // Into the match: alive, as the clients' fresh replica shows it.
    player->queueLevelTransfer(CoglingGame::FightLevelId, {});
    server.game.processTransfers();
    ASSERT_EQ(CoglingGame::fightLevel->findObject(3), player);
    EXPECT_EQ(player->hitPoints(), Player::StartHitPoints);
    EXPECT_TRUE(player->healthChanged());
    EXPECT_TRUE(CoglingGame::fightLevel->deadPlayers().empty());
}

// A dead player enters the list during its server step and must not be entered again by later
// steps. It leaves the list when it leaves the level, whether by removal or by transfer.
TEST_F(PlayerTest, ADeathInTheFightListsThePlayerOnceUntilItLeaves) {
    struct Case {
        const char* name;
        bool transfer;  // to the lobby; otherwise deleted
    } cases[] = {{"deleted", false}, {"sent to the lobby", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoglingSling* player = server.player(4, {15.0f, 4.5f, -1.0f}, CoglingGame::fightLevel);
        player->damage(7, 0);
        EXPECT_TRUE(player->justDied());
        // The second step runs with the player still dead, so a list that grew on each step would
        // hold the id twice.
        player->runServerStep();
        player->runServerStep();
        EXPECT_EQ(CoglingGame::fightLevel->deadPlayers(), std::vector<uint32_t>{player->id()});
        if (c.transfer) {
            player->queueLevelTransfer(CoglingGame::WaitLevelId, {});
            server.game.processTransfers();
            EXPECT_TRUE(CoglingGame::fightLevel->deadPlayers().empty());
            // After the transfer the lobby holds the player, so the removal has to go through that
            // level and not the fight.
            CoglingGame::waitLevel->removeObject(player);
        } else {
            // kill only marks the player. It is processRemovals that takes it out of the level and
            // thereby off the dead list.
            player->kill();
            CoglingGame::fightLevel->processRemovals();
            EXPECT_TRUE(CoglingGame::fightLevel->deadPlayers().empty());
        }
    }
}

// Everything is moved away from its base value first, so that a reset can be seen. Two of the
// boosted weapons are not the one in hand, which shows that death resets those as well. The damage
// of 5 is exactly the starting hit points.
TEST_F(PlayerTest, DeathResetsWeaponsBoostsAndEffects) {
    CoglingSling* player = server.player(3, {14.0f, Arena::FloorTop, -1.0f});
    player->slingshot().boostPower(4);
    player->bbGun().boostDelay(9);
    player->spicyCurry().boostShots(2);
    player->addEffect(CoglingGame::ChefEffect, true);
    player->addJumpBonus(30.0f);
    player->addSpeed(0.01171875f);
    player->damage(5, 0);
    EXPECT_EQ(player->slingshot().power(), player->slingshot().basePower());
    EXPECT_EQ(player->bbGun().delay(), player->bbGun().baseDelay());
    EXPECT_EQ(player->spicyCurry().shots(), player->spicyCurry().baseShots());
    EXPECT_TRUE(player->effects().empty());
    EXPECT_EQ(player->jumpBonus(), 0.0f);
    EXPECT_EQ(player->speed(), player->baseSpeed());
}

// The effects string keeps the order in which effects were added, and a hit removes its first
// character along with the bonus belonging to it. The shield is the exception: added last, it goes
// first and saves the hit point. The bonuses are added by hand, as addEffect does not supply them.
TEST_F(PlayerTest, EachHitCostsTheOldestEffectAndTheShieldAbsorbsOne) {
    CoglingSling* player = server.player(3, {14.0f, Arena::FloorTop, -1.0f});
    player->addEffect(CoglingGame::SpringEffect, true);
    player->addJumpBonus(30.0f);
    player->addEffect(CoglingGame::ShoesEffect, true);
    player->addSpeed(0.01171875f);
    player->addEffect(CoglingGame::ShieldEffect, false);
    struct Step {
        uint32_t hitPoints;
        const char* effects;
        float jumpBonus;
        bool fastShoes;
    } steps[] = {
        {5, "!\"", 30.0f, true},  // absorbed
        {4, "\"", 0.0f, true},
        {3, "", 0.0f, false},
        {2, "", 0.0f, false},
    };
    for (const Step& s : steps) {
        player->damage(1, 0);
        // An absorbed hit raises the flag too. It is cleared after each step so that the next step
        // shows its own hit.
        EXPECT_TRUE(player->wasHit());
        player->clearWasHit();
        EXPECT_EQ(player->hitPoints(), s.hitPoints);
        EXPECT_EQ(player->effects(), s.effects);
        EXPECT_EQ(player->jumpBonus(), s.jumpBonus);
        EXPECT_EQ(player->speed() > player->baseSpeed(), s.fastShoes);
    }
}

// What carries over is the gain above the old weapon's base, added to the new weapon's base and
// then limited. Two extra power turn the BB Gun's 9 into 11. For the curry, a gain of 9 on a base
// of 1 stops at 5, and a delay of 8 less 16 stops at 4.
TEST_F(PlayerTest, ChangingWeaponsCarriesTheUpgradesWithinTheNewLimits) {
    struct Case {
        const char* name;
        // A positive delay boost shortens the delay: 10 turns the BB Gun's 70 into 60. Negative
        // values are downgrades, and these do not follow the player to the new weapon.
        int power, speed, shots, delay;  // boosts of the Slingshot
        uint8_t equip;
        bool changed;
        uint8_t wantPower, wantSpeed, wantShots, wantDelay;
    } cases[] = {
        {"two power to the BB Gun", 2, 0, 0, 0, 29, true, 11, 18, 1, 70},
        {"faster to the BB Gun", 0, 0, 0, 10, 29, true, 9, 18, 1, 60},
        {"shots to the curry", 0, 0, 3, 0, 30, true, 1, 0, 4, 8},
        {"the curry's limits", 9, 12, 3, 16, 30, true, 5, 8, 4, 4},
        {"no upgrade changes the plane", 9, 12, 3, 16, 31, true, 255, 4, 1, 60},
        {"the current weapon", 2, 0, 0, 0, 28, false, 5, 8, 1, 28},
        {"a downgrade carries nothing", -2, -8, -1, -20, 29, true, 9, 18, 1, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoglingSling* player = server.player(3, {14.0f, Arena::FloorTop, -1.0f});
        // The boosts below only carry over if the slingshot is the weapon being replaced.
        ASSERT_EQ(player->weapon(), &player->slingshot());
        CoglingGame::Weapon& sling = player->slingshot();
        sling.boostPower(c.power);
        sling.boostSpeed(c.speed);
        sling.boostShots(c.shots);
        sling.boostDelay(c.delay);
        EXPECT_EQ(player->equipWeapon(c.equip), c.changed);
        const CoglingGame::Weapon* now = player->weapon();
        EXPECT_EQ(now->equipTypeId(), c.equip);
        EXPECT_EQ(now->power(), c.wantPower);
        EXPECT_EQ(now->speed(), c.wantSpeed);
        EXPECT_EQ(now->shots(), c.wantShots);
        EXPECT_EQ(now->delay(), c.wantDelay);
        server.arena.removeObject(player);
    }
}

// Only the server step runs, so the player stays where the aim was measured and the shots remain
// at their starting points. The ticks 1, 29 and 57 lie 28 apart, the slingshot's delay.
TEST_F(PlayerTest, TheTriggerFiresAtOnceThenEveryDelayTowardsTheAim) {
    CoglingSling* player = server.player(3, {14.0f, Arena::FloorTop, -1.0f});
    const glm::vec3 origin = centreOf(*player);
    Kestrum::StateRecord& record = player->currentRecord();
    record.aimX = origin.x + 2.0f;
    record.aimY = origin.y;
    std::vector<int> firedAt;
    for (int t = 1; t <= 60; ++t) {
        const size_t before = server.all<CoglingGame::SlingshotShot>().size();
        record.state = Fire;
        player->runServerStep();
        // No shot is removed during this loop, so a larger count means that this tick fired.
        if (server.all<CoglingGame::SlingshotShot>().size() > before) {
            firedAt.push_back(t);
        }
    }
    EXPECT_EQ(firedAt, (std::vector<int>{1, 29, 57}));
    const auto shots = server.all<CoglingGame::SlingshotShot>();
    ASSERT_FALSE(shots.empty());
    // The aim is 2 away, yet the speed is 8 units: the distance to the aim only gives the
    // direction.
    EXPECT_EQ(shots[0]->velocity(), glm::vec3(8.0f * Unit, 0.0f, 0.0f));
    EXPECT_EQ(shots[0]->position(), glm::vec3(origin.x - 0.015625f, origin.y - 0.015625f, origin.z));
    EXPECT_EQ(shots[0]->owner(), 3u);
    EXPECT_EQ(shots[0]->hitDamage(), 3);
}

// Each blocked row has one reason alone not to fire, and the last row shows that the same setup
// does fire without one.
TEST_F(PlayerTest, NoShotFromAnAimAtItsOwnCentreADeadPlayerOrAHitTick) {
    struct Case {
        const char* name;
        bool atCentre;
        uint32_t damageFirst;
        bool hitThisTick;
        bool fires;
    } cases[] = {
        {"aim at its own centre", true, 0, false, false},
        {"dead since an earlier tick", false, 5, false, false},
        {"hit in this tick", false, 1, true, false},
        {"an ordinary aim", false, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoglingSling* player = server.player(3, {14.0f, Arena::FloorTop, -1.0f});
        const glm::vec3 origin = centreOf(*player);
        Kestrum::StateRecord& record = player->currentRecord();
        record.aimX = origin.x + (c.atCentre ? 0.0f : 1.0f);
        record.aimY = origin.y;
        record.state = Fire;
        player->damage(c.damageFirst, 0);
        // Clearing the flag makes the damage look like that of an earlier tick. For the dead
        // player this leaves death as the only thing that can hold back the shot.
        if (!c.hitThisTick) {
            player->clearWasHit();
        }
        const uint8_t cooldown = player->weapon()->cooldown();
        player->runServerStep();
        EXPECT_EQ(server.all<CoglingGame::Shot>().size(), c.fires ? 1u : 0u);
        if (c.atCentre) {
            EXPECT_EQ(player->weapon()->cooldown(), cooldown + 1) << "nothing fired: the cooldown runs on";
        }
        // Clearing the arena removes the shot as well as the player, so each case counts its shots
        // from zero.
        server.arena.clear();
    }
}

TEST_F(PlayerTest, TheOwnClientsStepPacesTheFireButtonAndDropsAnAimThatIsNotFinite) {
    CoglingSling* player = server.player(3, {14.0f, Arena::FloorTop, -1.0f});
    CoglingGame::PlayerControls controls;
    controls.right = true;
    controls.jump = true;
    controls.fire = true;
    controls.aim = {20.0f, 6.0f};
    // The reader captures controls by reference, so later changes to it reach the player at the
    // next local step.
    player->setControlReader([&] { return controls; });
    Kestrum::StateRecord& record = player->currentRecord();

    player->runLocalStep();  // a new weapon may fire at once
    EXPECT_EQ(record.state, Right | Jump | Fire);
    EXPECT_EQ(record.aimX, 20.0f);
    EXPECT_EQ(player->weapon()->cooldown(), 0);
    int fired = 1;
    for (int step = 1; step < 28; ++step) {  // 2 ticks per step: 28 is two delays
        controls.aim = {21.0f, 6.0f};
        player->runLocalStep();
        fired += Kestrum::testBit(record.state, Kestrum::FireBit) ? 1 : 0;
        if (!Kestrum::testBit(record.state, Kestrum::FireBit)) {
            // The shot at step 0 stored 20. The new aim of 21 is offered at every step but is only
            // stored at step 14, when 14 steps of 2 ticks have filled the delay of 28.
            EXPECT_EQ(record.aimX, step < 14 ? 20.0f : 21.0f) << "the aim stays while not firing";
        }
    }
    EXPECT_EQ(fired, 2);

    // The last shot was at step 14, so the weapon is ready again as this loop begins. Its 20 steps
    // exceed one delay, and only the infinite aim keeps the button up.
    controls.aim = {std::numeric_limits<float>::infinity(), 6.0f};
    for (int step = 0; step < 20; ++step) {
        player->runLocalStep();
        EXPECT_FALSE(Kestrum::testBit(record.state, Kestrum::FireBit));
    }
    player->damage(5, 0);
    player->runLocalStep();
    EXPECT_EQ(record.state, 0) << "a dead player's buttons are 0";
}
