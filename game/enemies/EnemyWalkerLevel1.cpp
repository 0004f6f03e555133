/*
 * Arms the shared walker for this strength, adding 4 to the Buster's speed and leaving its delay
 * uncut, and reports the type id.
 */
#include "enemies/EnemyWalkerLevel1.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyWalkerLevel1::EnemyWalkerLevel1(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                                     glm::vec3 velocity)
    : EnemyWalker(id, level, local, Stats, Arms, state, position, velocity) {}

uint8_t EnemyWalkerLevel1::typeId() const {
    return TypeId::EnemyWalkerLevel1;
}

}  // namespace CoglingGame
