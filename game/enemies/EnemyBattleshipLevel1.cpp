/*
 * Passes the Level1 Stats and Arms to the shared EnemyBattleship constructor, which cuts the
 * dropper's delay by 180 and leaves the launcher's delay unchanged.
 */
#include "enemies/EnemyBattleshipLevel1.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyBattleshipLevel1::EnemyBattleshipLevel1(uint32_t id, Kestrum::Level* level, bool local, uint8_t state,
                                             glm::vec3 position, glm::vec3 velocity)
    : EnemyBattleship(id, level, local, Stats, Arms, state, position, velocity) {}

uint8_t EnemyBattleshipLevel1::typeId() const {
    return TypeId::EnemyBattleshipLevel1;
}

}  // namespace CoglingGame
