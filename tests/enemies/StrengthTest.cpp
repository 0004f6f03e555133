// The strength classes as the server builds them: type id, hit points,
// armour, speed, spawn cost and the resulting weapon values, for both
// outcomes of the aircraft's one-in-two draw.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "EnemyFixture.h"
#include "ObjectKinds.h"
#include "enemies/EnemyAirLevel1.h"
#include "enemies/EnemyAirLevel2.h"
#include "enemies/EnemyAirLevel3.h"
#include "enemies/EnemyAirLevel4.h"
#include "enemies/EnemyBattleshipLevel1.h"
#include "enemies/EnemyBattleshipLevel2.h"
#include "enemies/EnemyBattleshipLevel3.h"
#include "enemies/EnemyBattleshipLevel4.h"
#include "weapons/BombDropper.h"
#include "weapons/BombLauncher.h"

using namespace EnemiesTest;
using CoglingGame::Enemy;
namespace TypeId = CoglingGame::TypeId;

namespace {

// A weapon's four figures compared in one go, so a single expectation covers them and a failure
// prints the complete set for both sides.
struct WeaponValues {
    uint8_t power;
    uint8_t speed;
    uint8_t shots;
    uint8_t delay;
    bool operator==(const WeaponValues& o) const {
        return power == o.power && speed == o.speed && shots == o.shots && delay == o.delay;
    }
};

WeaponValues valuesOf(const CoglingGame::Weapon& w) {
    return {w.power(), w.speed(), w.shots(), w.delay()};
}

// gtest finds this printer by the argument's type. The int casts matter because a uint8_t would be
// streamed as a character, so a power of 1 would come out as an unprintable byte.
std::ostream& operator<<(std::ostream& out, const WeaponValues& v) {
    return out << "power " << int(v.power) << " speed " << int(v.speed) << " shots " << int(v.shots) << " delay "
               << int(v.delay);
}

// Gives every class a plain function of the same signature, so the table can hold them side by
// side as pointers.
template <typename T>
Enemy* make(Fight& fight) {
    return fight.spawn<T>({16.0f, 12.0f, -1.0f});
}

// Speed is read through the two derived classes. An object of neither yields -1, which matches no
// row of the table.
float speedOf(const Enemy& e) {
    if (const auto* air = dynamic_cast<const CoglingGame::EnemyAir*>(&e)) {
        return air->speed();
    }
    if (const auto* ship = dynamic_cast<const CoglingGame::EnemyBattleship*>(&e)) {
        return ship->speed();
    }
    return -1.0f;
}

// Empty for anything but a battleship, so that an aircraft's row can simply say nullopt and a
// battleship without its expected launcher values fails.
std::optional<WeaponValues> launcherOf(const Enemy& e) {
    if (const auto* ship = dynamic_cast<const CoglingGame::EnemyBattleship*>(&e)) {
        return valuesOf(ship->launcher());
    }
    return std::nullopt;
}

}  // namespace

TEST(EnemyStrengths, EachClassWithItsWeaponsForBothOutcomesOfTheFirstDraw) {
    struct Case {
        const char* name;
        Enemy* (*make)(Fight&);
        uint8_t typeId;
        uint32_t hitPoints;
        uint32_t armour;
        float speed;
        int32_t spawnCost;
        // The first weapon when the first draw is even, and when it is odd.
        WeaponValues even;
        // The battleships draw nothing, so both outcomes in their rows are the same. For the
        // aircraft only the delay differs, as with 190 against 215 for air 1.
        WeaponValues odd;
        std::optional<WeaponValues> launcher;
    } cases[] = {
        {"air 1", make<CoglingGame::EnemyAirLevel1>, TypeId::EnemyAirLevel1, 10, 0, 0.015625f, 1, {1, 1, 1, 190},
         {1, 1, 1, 215}, std::nullopt},
        {"air 2", make<CoglingGame::EnemyAirLevel2>, TypeId::EnemyAirLevel2, 30, 0, 0.0234375f, 3, {2, 1, 1, 165},
         {2, 1, 1, 190}, std::nullopt},
        {"air 3", make<CoglingGame::EnemyAirLevel3>, TypeId::EnemyAirLevel3, 50, 1, 0.02734375f, 6, {1, 3, 2, 140},
         {1, 3, 2, 165}, std::nullopt},
        {"air 4", make<CoglingGame::EnemyAirLevel4>, TypeId::EnemyAirLevel4, 80, 1, 0.03125f, 10, {1, 3, 3, 90},
         {1, 3, 3, 140}, std::nullopt},
        {"battleship 1", make<CoglingGame::EnemyBattleshipLevel1>, TypeId::EnemyBattleshipLevel1, 150, 0,
         0.01171875f, 0, {1, 1, 1, 60}, {1, 1, 1, 60}, WeaponValues{1, 6, 1, 150}},
        {"battleship 2", make<CoglingGame::EnemyBattleshipLevel2>, TypeId::EnemyBattleshipLevel2, 300, 0,
         0.015625f, 0, {1, 1, 2, 90}, {1, 1, 2, 90}, WeaponValues{1, 10, 1, 100}},
        {"battleship 3", make<CoglingGame::EnemyBattleshipLevel3>, TypeId::EnemyBattleshipLevel3, 450, 1,
         0.01953125f, 0, {1, 1, 3, 90}, {1, 1, 3, 90}, WeaponValues{1, 14, 1, 75}},
        {"battleship 4", make<CoglingGame::EnemyBattleshipLevel4>, TypeId::EnemyBattleshipLevel4, 600, 2,
         0.0234375f, 0, {1, 1, 4, 90}, {1, 1, 4, 90}, WeaponValues{1, 14, 1, 50}},
    };
    const uint32_t evenSeed = seedWhere([](uint32_t r) { return r % 2 == 0; });
    const uint32_t oddSeed = seedWhere([](uint32_t r) { return r % 2 == 1; });
    for (const Case& c : cases) {
        for (bool even : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (even ? ", even draw" : ", odd draw"));
            Fight fight;
            // Seeded after the fight is built and right before the spawn: seeding sets the draw
            // count back to zero, so the count below covers the spawn alone, and its first draw
            // has the wanted parity.
            Kestrum::srand15(even ? evenSeed : oddSeed);
            Enemy* e = c.make(fight);
            const bool air = CoglingGame::isKind(c.typeId, CoglingGame::KindGroup::Aircraft);
            EXPECT_EQ(Kestrum::rand15Draws(), air ? 1u : 0u);
            EXPECT_EQ(e->typeId(), c.typeId);
            EXPECT_EQ(e->hitPoints(), c.hitPoints);
            EXPECT_EQ(e->maxHitPoints(), c.hitPoints);
            EXPECT_EQ(e->armour(), c.armour);
            // Exact comparison works because the speeds are whole multiples of 1/256, which a
            // float holds without rounding: 0.02734375 is 7/256.
            EXPECT_EQ(speedOf(*e), c.speed);
            EXPECT_EQ(e->spawnCost(), c.spawnCost);
            // Fatal, since the lines below dereference the weapon. It ends the whole test, not
            // just this row.
            ASSERT_NE(e->weapon(), nullptr);
            EXPECT_EQ(valuesOf(*e->weapon()), even ? c.even : c.odd);
            // Every weapon starts ready: its cooldown is its base delay.
            EXPECT_TRUE(e->weapon()->canFire());
            EXPECT_EQ(launcherOf(*e), c.launcher);
            // The expected strength is the last character of the row's name: "air 3" gives '3' -
            // '0' = 3. A new row's name must therefore end in its strength digit.
            EXPECT_EQ(CoglingGame::enemyStrength(e->typeId()), c.name[std::string(c.name).size() - 1] - '0');
        }
    }
}
