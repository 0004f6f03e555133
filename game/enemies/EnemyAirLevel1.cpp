/*
 * Passes the Level1 Stats and Arms to the shared EnemyAir constructor, cutting the dropper's delay
 * by 25, or 50 on an even draw.
 */
#include "enemies/EnemyAirLevel1.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyAirLevel1::EnemyAirLevel1(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                               glm::vec3 velocity)
    : EnemyAir(id, level, local, Stats, Arms, state, position, velocity) {}

uint8_t EnemyAirLevel1::typeId() const {
    return TypeId::EnemyAirLevel1;
}

}  // namespace CoglingGame
