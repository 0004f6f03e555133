/*
 * Passes this strength's stats to the shared walker, with a Buster 8 faster and its delay cut by
 * 55, and reports its type.
 */
#include "enemies/EnemyWalkerLevel2.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyWalkerLevel2::EnemyWalkerLevel2(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                                     glm::vec3 velocity)
    : EnemyWalker(id, level, local, Stats, Arms, state, position, velocity) {}

uint8_t EnemyWalkerLevel2::typeId() const {
    return TypeId::EnemyWalkerLevel2;
}

}  // namespace CoglingGame
