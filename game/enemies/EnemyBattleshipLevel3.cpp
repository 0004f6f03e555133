/*
 * Passes the Level3 Stats and Arms to the shared EnemyBattleship constructor, which cuts the
 * dropper's delay by 150 and the launcher's by 75.
 */
#include "enemies/EnemyBattleshipLevel3.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyBattleshipLevel3::EnemyBattleshipLevel3(uint32_t id, Kestrum::Level* level, bool local, uint8_t state,
                                             glm::vec3 position, glm::vec3 velocity)
    : EnemyBattleship(id, level, local, Stats, Arms, state, position, velocity) {}

uint8_t EnemyBattleshipLevel3::typeId() const {
    return TypeId::EnemyBattleshipLevel3;
}

}  // namespace CoglingGame
