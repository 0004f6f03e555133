/*
 * Passes the Level2 Stats and Arms to the shared EnemyBattleship constructor, which cuts the
 * dropper's delay by 150 and the launcher's by 50.
 */
#include "enemies/EnemyBattleshipLevel2.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyBattleshipLevel2::EnemyBattleshipLevel2(uint32_t id, Kestrum::Level* level, bool local, uint8_t state,
                                             glm::vec3 position, glm::vec3 velocity)
    : EnemyBattleship(id, level, local, Stats, Arms, state, position, velocity) {}

uint8_t EnemyBattleshipLevel2::typeId() const {
    return TypeId::EnemyBattleshipLevel2;
}

}  // namespace CoglingGame
