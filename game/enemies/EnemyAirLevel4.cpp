/*
 * Passes the Level4 Stats and Arms to the shared EnemyAir constructor, cutting the dropper's delay
 * by 100, or 150 on an even draw.
 */
#include "enemies/EnemyAirLevel4.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyAirLevel4::EnemyAirLevel4(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                               glm::vec3 velocity)
    : EnemyAir(id, level, local, Stats, Arms, state, position, velocity) {}

uint8_t EnemyAirLevel4::typeId() const {
    return TypeId::EnemyAirLevel4;
}

}  // namespace CoglingGame
