/*
 * Passes the Level3 Stats and Arms to the shared EnemyAir constructor, cutting the dropper's delay
 * by 75, or 100 on an even draw.
 */
#include "enemies/EnemyAirLevel3.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyAirLevel3::EnemyAirLevel3(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                               glm::vec3 velocity)
    : EnemyAir(id, level, local, Stats, Arms, state, position, velocity) {}

uint8_t EnemyAirLevel3::typeId() const {
    return TypeId::EnemyAirLevel3;
}

}  // namespace CoglingGame
