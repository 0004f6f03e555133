/*
 * Gives the shared tank this strength's stats and a delay cut of 210; beyond that it adds just a
 * type id.
 */
#include "enemies/EnemyTankLevel2.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyTankLevel2::EnemyTankLevel2(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                                 glm::vec3 velocity)
    : EnemyTank(id, level, local, Stats, DelayCut, state, position, velocity) {}

uint8_t EnemyTankLevel2::typeId() const {
    return TypeId::EnemyTankLevel2;
}

}  // namespace CoglingGame
