/*
 * Makes a shared walker with this strength's stats, its Buster 12 faster and the delay cut by 110,
 * and names its type.
 */
#include "enemies/EnemyWalkerLevel3.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyWalkerLevel3::EnemyWalkerLevel3(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                                     glm::vec3 velocity)
    : EnemyWalker(id, level, local, Stats, Arms, state, position, velocity) {}

uint8_t EnemyWalkerLevel3::typeId() const {
    return TypeId::EnemyWalkerLevel3;
}

}  // namespace CoglingGame
