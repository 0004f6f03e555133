/*
 * Builds the shared tank from this strength's stats and the largest delay cut of the four, 230,
 * and names its type.
 */
#include "enemies/EnemyTankLevel4.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyTankLevel4::EnemyTankLevel4(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                                 glm::vec3 velocity)
    : EnemyTank(id, level, local, Stats, DelayCut, state, position, velocity) {}

uint8_t EnemyTankLevel4::typeId() const {
    return TypeId::EnemyTankLevel4;
}

}  // namespace CoglingGame
