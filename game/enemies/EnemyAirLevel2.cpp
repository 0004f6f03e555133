/*
 * Passes the Level2 Stats and Arms to the shared EnemyAir constructor, cutting the dropper's delay
 * by 50, or 75 on an even draw.
 */
#include "enemies/EnemyAirLevel2.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyAirLevel2::EnemyAirLevel2(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                               glm::vec3 velocity)
    : EnemyAir(id, level, local, Stats, Arms, state, position, velocity) {}

uint8_t EnemyAirLevel2::typeId() const {
    return TypeId::EnemyAirLevel2;
}

}  // namespace CoglingGame
