// The seven weapons fired on a headless server: the shots each creates, in
// order, with their start, velocity and damage; the cooldown; the credit;
// the spray's draws with a fixed seed; directions that fire nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "ElementsFixture.h"
#include "Globals.h"
#include "core/Random.h"
#include "levels/WaitLevel.h"
#include "shots/AirplaneShot.h"
#include "shots/SpicyCurryShot.h"
#include "weapons/AirplaneArm.h"
#include "weapons/BbGun.h"
#include "weapons/BombDropper.h"
#include "weapons/BombLauncher.h"
#include "weapons/Buster.h"
#include "weapons/Slingshot.h"
#include "weapons/SpicyCurry.h"

using namespace ElementsTest;
using CoglingGame::Shot;
using CoglingGame::Weapon;

namespace {

constexpr uint32_t Shooter = 3;
const glm::vec3 At(14.0f, 6.0f, -1.0f);

// Clockwise by a, with cos and sin in double precision.
glm::vec3 turned(glm::vec3 v, float a) {
    // The angle is widened to double and only the result is rounded to float. The tests compare
    // velocities exactly, so even a difference in the last bit would fail them.
    const float c = static_cast<float>(std::cos(static_cast<double>(a)));
    const float s = static_cast<float>(std::sin(static_cast<double>(a)));
    // A positive angle turns clockwise: straight up, (0, 1), becomes (sin a, cos a), which leans
    // to the right.
    return {v.x * c + v.y * s, v.y * c - v.x * s, 0.0f};
}

// The order is the order of creation: straight ahead, then clockwise and anticlockwise by theta,
// then both again by twice theta. There are four turns, so count may be at most 5.
std::vector<glm::vec3> fan(glm::vec3 v, float theta, int count) {
    std::vector<glm::vec3> all{v};
    const float turns[] = {theta, -theta, 2.0f * theta, -2.0f * theta};
    for (int i = 0; i < count - 1; ++i) {
        all.push_back(turned(v, turns[i]));
    }
    return all;
}

// The tests build this inside their loops, so each case gets an empty level, zeroed counters and
// the same seed.
struct Fixture {
    Fixture() {
        server.arena.addPeer(&shooter.peer);
        Kestrum::srand15(99);
    }
    Server server;
    StatsPeer shooter{Shooter};
};

}  // namespace

TEST(Weapons, EachFirePatternInCreationOrder) {
    // With a length of 5 the unit vector is (0.6, -0.8), which makes it easy to tell weapons that
    // normalise the direction from those that use it as given.
    const glm::vec3 d(3.0f, -4.0f, 0.0f);  // length 5
    const glm::vec3 unit = d / 5.0f;
    struct Case {
        const char* name;
        // A weapon keeps its boosts and cooldown, so each case makes a new one instead of sharing
        // an instance.
        std::function<std::unique_ptr<Weapon>()> make;
        int shotsBoost;
        uint8_t typeId;
        float offset;
        std::vector<glm::vec3> velocities;
        // The number of shots credited to the shooter can differ from the number created: a
        // Slingshot at 4 creates five and is credited four, while the bomb weapons and the Buster
        // are credited none.
        uint32_t credited;
    } cases[] = {
        {"Slingshot", [] { return std::make_unique<CoglingGame::Slingshot>(); }, 0, 1, 0.015625f,
         {unit * 8.0f / 256.0f}, 1},
        {"Slingshot, 2 shots: one straight, one clockwise", [] { return std::make_unique<CoglingGame::Slingshot>(); },
         1, 1, 0.015625f, fan(unit * 8.0f / 256.0f, 0.1f, 2), 2},
        {"Slingshot, 3 shots", [] { return std::make_unique<CoglingGame::Slingshot>(); }, 2, 1, 0.015625f,
         fan(unit * 8.0f / 256.0f, 0.1f, 3), 3},
        {"Slingshot at its limit of 4: five shots, four counted",
         [] { return std::make_unique<CoglingGame::Slingshot>(); }, 9, 1, 0.015625f,
         fan(unit * 8.0f / 256.0f, 0.1f, 5), 4},
        {"BB Gun at 4", [] { return std::make_unique<CoglingGame::BbGun>(); }, 3, 26, 0.04f,
         fan(unit * 18.0f / 256.0f, 0.01f, 5), 4},
        {"Paper Airplane: counted outside the lobby", [] { return std::make_unique<CoglingGame::AirplaneArm>(); }, 0,
         3, 0.015625f, {unit * 4.0f / 256.0f}, 1},
        {"Bomb Dropper: neither normalised nor scaled", [] { return std::make_unique<CoglingGame::BombDropper>(); }, 2,
         11, 0.03125f, fan(glm::vec3(3.0f, -4.0f, 0.0f), 0.25f, 3), 0},
        {"Bomb Launcher", [] { return std::make_unique<CoglingGame::BombLauncher>(); }, 0, 25, 0.03125f,
         {unit / 256.0f}, 0},
        {"Buster: only x, times speed / 256", [] { return std::make_unique<CoglingGame::Buster>(); }, 1, 24, 0.03125f,
         fan(glm::vec3(6.0f / 256.0f * 3.0f, 0.0f, 0.0f), 0.1f, 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        std::unique_ptr<Weapon> weapon = c.make();
        weapon->boostShots(c.shotsBoost);
        EXPECT_TRUE(weapon->canFire()) << "a new weapon fires at once";
        weapon->fire(Shooter, &f.server.arena, At, d);
        // Firing sets the cooldown back to 0, from where it counts up to the delay.
        EXPECT_EQ(weapon->cooldown(), 0);
        const auto shots = f.server.all<Shot>();
        // The loop indexes both lists together, so a wrong count has to stop the test here.
        ASSERT_EQ(shots.size(), c.velocities.size());
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_EQ(shots[i]->typeId(), c.typeId);
            EXPECT_EQ(shots[i]->velocity(), c.velocities[i]) << "shot " << i;
            EXPECT_EQ(shots[i]->position(), glm::vec3(At.x - c.offset, At.y - c.offset, At.z));
            // The damage is the weapon's power for each shot; several shots do not share it out.
            EXPECT_EQ(shots[i]->hitDamage(), weapon->power());
            EXPECT_EQ(shots[i]->owner(), Shooter);
            EXPECT_TRUE(shots[i]->hasLocalAuthority());
            EXPECT_TRUE(shots[i]->isNew()) << "announced in this tick";
        }
        EXPECT_EQ(f.shooter.record.shotsFired, c.credited);
    }
}

// Each flame uses one random number, for its angle. The lifetime needs no draw: it is 8 plus the
// speed boost, so a boost of 2 gives 10.
TEST(Weapons, TheSprayDrawsOneAngleAndALifetimePerFlame) {
    struct Case {
        int shots;
        int speed;
        int32_t lifetime;
    } cases[] = {{1, 0, 8}, {5, 8, 16}, {3, 2, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shots);
        Fixture f;
        CoglingGame::SpicyCurry curry;
        curry.boostShots(c.shots - 1);
        curry.boostSpeed(c.speed);
        const glm::vec3 d(0.0f, 2.0f, 0.0f);
        Kestrum::srand15(31337);
        const uint64_t drawsBefore = Kestrum::rand15Draws();
        curry.fire(Shooter, &f.server.arena, At, d);
        EXPECT_EQ(Kestrum::rand15Draws() - drawsBefore, static_cast<uint64_t>(c.shots));

        // Seeding again replays the numbers the weapon drew. This relies on the flames being
        // listed in the order they were created.
        Kestrum::srand15(31337);
        const auto flames = f.server.all<CoglingGame::SpicyCurryShot>();
        ASSERT_EQ(flames.size(), static_cast<size_t>(c.shots));
        for (const auto* flame : flames) {
            // A draw of 0 gives angle 0 and the largest, 32767, gives 1 / 1.5, about 0.67 radians.
            // The sine is therefore never negative and the spray leans to one side only.
            const float a = static_cast<float>(Kestrum::rand15()) / 32767.0f / 1.5f;
            // The flame's speed is the same in all cases, 15/256. Neither the direction's length
            // of 2 nor the speed boost changes it.
            EXPECT_EQ(flame->velocity(), turned(glm::vec3(0.0f, 0.05859375f, 0.0f), a));
            EXPECT_GE(flame->velocity().x, 0.0f) << "clockwise of an aim straight up";
            EXPECT_EQ(flame->lifetime(), c.lifetime);
            EXPECT_EQ(flame->position(), glm::vec3(At.x - 0.04f, At.y - 0.04f, At.z));
        }
        EXPECT_EQ(f.shooter.record.shotsFired, static_cast<uint32_t>(c.shots));
    }
}

TEST(Weapons, ShotsOfAShooterWithoutAPeerAreFiredAndCreditNothing) {
    Fixture f;
    CoglingGame::Slingshot sling;
    // The id is one that no peer has. The shot is created all the same, and the peer that is
    // present must not receive the credit.
    sling.fire(Shooter + 1, &f.server.arena, At, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(f.server.all<Shot>().size(), 1u);
    EXPECT_EQ(f.shooter.record.shotsFired, 0u);
}

TEST(Weapons, TheLobbyCountsNoPlanes) {
    Server server;
    StatsPeer shooter(Shooter);
    CoglingGame::waitLevel->addPeer(&shooter.peer);
    CoglingGame::AirplaneArm arm;
    // The same weapon is credited one shot in the arena of the fire pattern test, so the level is
    // what makes the difference here.
    arm.fire(Shooter, CoglingGame::waitLevel, At, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(shooter.record.shotsFired, 0u);
    // The level holds a pointer to this local peer, so it is taken out before the peer goes out of
    // scope.
    CoglingGame::waitLevel->removePeer(&shooter.peer);
}

TEST(Weapons, DirectionsWithoutALengthOrNotFiniteFireNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last row has finite components, but their squares overflow a float, so its length is
    // infinite. The fourth hides its NaN in z, which the weapons must check although they aim in x
    // and y.
    const glm::vec3 directions[] = {
        {0.0f, 0.0f, 0.0f}, {nan, 1.0f, 0.0f}, {inf, 0.0f, 0.0f}, {1.0f, 0.0f, nan}, {3e38f, 3e38f, 0.0f},
    };
    for (const glm::vec3& d : directions) {
        Fixture f;
        std::unique_ptr<Weapon> weapons[] = {
            std::make_unique<CoglingGame::Slingshot>(),   std::make_unique<CoglingGame::BbGun>(),
            std::make_unique<CoglingGame::SpicyCurry>(),  std::make_unique<CoglingGame::AirplaneArm>(),
            std::make_unique<CoglingGame::BombLauncher>(),
        };
        for (auto& weapon : weapons) {
            weapon->fire(Shooter, &f.server.arena, At, d);
            // The cooldown is still at its starting value, the delay, so a refused shot does not
            // cost the shooter a wait.
            EXPECT_EQ(weapon->cooldown(), weapon->delay()) << weapon->name();
        }
        // These two weapons do not normalise, so a zero or very long direction is no obstacle to
        // them. They are tried only with the rows that are not finite.
        if (!std::isfinite(d.x) || !std::isfinite(d.z)) {
            CoglingGame::BombDropper dropper;
            dropper.fire(Shooter, &f.server.arena, At, d);
            CoglingGame::Buster buster;
            buster.fire(Shooter, &f.server.arena, At, d);
        }
        EXPECT_TRUE(f.server.all<Shot>().empty()) << d.x << " " << d.y << " " << d.z;
        EXPECT_EQ(f.shooter.record.shotsFired, 0u);
    }
}

TEST(Weapons, CooldownBoostsAndReset) {
    CoglingGame::Slingshot sling;
    EXPECT_EQ(sling.cooldown(), sling.delay());
    sling.resetCooldown();
    // A new weapon starts ready, so the cooldown is reset first. It then takes the full delay of
    // 28 ticks: 27 are not enough and the next one is.
    for (int i = 0; i < 27; ++i) {
        sling.tickCooldown();
    }
    EXPECT_FALSE(sling.canFire());
    sling.tickCooldown();
    EXPECT_TRUE(sling.canFire());
    // The count would reach 428 but must stop at 255. If it wrapped to 0, a weapon left idle would
    // suddenly refuse to fire.
    for (int i = 0; i < 400; ++i) {
        sling.tickCooldown();
    }
    EXPECT_EQ(sling.cooldown(), 255) << "saturates";
    EXPECT_TRUE(sling.canFire());

    // Boosts stop at the weapon's limits: power rises to 12 at most and the delay falls to 12 at
    // least. The shots drop from 1 to 0 and not below.
    sling.boostPower(100);
    sling.boostDelay(100);
    sling.boostShots(-9);
    EXPECT_EQ(sling.power(), 12);
    EXPECT_EQ(sling.delay(), 12);
    EXPECT_EQ(sling.shots(), 0) << "no wrap below 0";
    sling.resetStats();
    EXPECT_EQ(sling.power(), 3);
    EXPECT_EQ(sling.delay(), 28);
    EXPECT_EQ(sling.shots(), 1);
    // Resetting the stats leaves the cooldown alone, so it neither grants a shot nor takes away
    // readiness.
    EXPECT_EQ(sling.cooldown(), 255) << "kept";

    CoglingGame::BombDropper dropper;
    dropper.boostDelay(230);
    EXPECT_EQ(dropper.delay(), 10);
    // Only 10 is left to take, so a boost of 250 must stop at 0 and not wrap to a long delay.
    dropper.boostDelay(250);
    EXPECT_EQ(dropper.delay(), 0);

    // The plane ignores boosts of every kind, so its values stay at their base. A power of 255 is
    // also the most a byte holds, and adding 1 would wrap it to 0.
    CoglingGame::AirplaneArm arm;
    arm.boostPower(1);
    arm.boostSpeed(1);
    arm.boostShots(1);
    arm.boostDelay(1);
    EXPECT_EQ(arm.power(), 255);
    EXPECT_EQ(arm.speed(), 4);
    EXPECT_EQ(arm.shots(), 1);
    EXPECT_EQ(arm.delay(), 60);
}
