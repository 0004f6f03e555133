#pragma once
// Enemies in the real fight level whose weapons fire on their first step:
// for the tests of what the game over does with them.

#include <cstddef>
#include <cstdint>

#include "enemies/EnemyAirLevel1.h"
#include "enemies/EnemyBattleshipLevel4.h"
#include "enemies/EnemyTankLevel1.h"
#include "levels/FightLevel.h"
#include "support/net/AddTo.h"

namespace EnemiesTest {

// Ledge 1 above the platform's left end, so that a tank with its box at x 17
// stands at its firing position; the other ledges out of the way.
constexpr CoglingGame::ArenaLayout FiringLayout{13.0f, 1.5f, 20.0f, 1.0f, 22.0f, 1.0f, 24.0f, 1.0f};
constexpr float PlatformTop = CoglingGame::FightLevel::MainPlatformY + CoglingGame::FightLevel::MainPlatformHeight;
// The aircraft's bomb, the tank's, and the battleship's fan of five.
constexpr size_t ReadyToFireBombs = 7;

// An aircraft over the platform, a tank at its firing position and a
// strength-4 battleship on its crossing course from the left, high over the
// platform (in a level configured with FiringLayout).
inline void spawnReadyToFire(CoglingGame::FightLevel& level) {
    using namespace CoglingGame;
    constexpr float z = -1.0f;
    constexpr uint8_t crossingCourse = 2;
    const auto add = [&](auto* enemy) { TestSupport::addTo(level, enemy); };
    add(new EnemyAirLevel1(Kestrum::NetworkedObject::nextId(), &level, true, 0, {15.5f, 6.0f, z}, glm::vec3(0.0f)));
    add(new EnemyTankLevel1(Kestrum::NetworkedObject::nextId(), &level, true, 0,
                            {EnemyTank::FiringX - EnemyTank::BoxOffset, PlatformTop, z}, glm::vec3(0.0f)));
    add(new EnemyBattleshipLevel4(Kestrum::NetworkedObject::nextId(), &level, true, crossingCourse,
                                  {FightLevel::MainPlatformX - 3.0f, FightLevel::MainPlatformY + 3.0f, z},
                                  glm::vec3(0.0f)));
}

}  // namespace EnemiesTest
