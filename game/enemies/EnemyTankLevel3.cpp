/*
 * Sets up the shared tank with this strength's stats and a delay cut of 220, and answers with its
 * own type id.
 */
#include "enemies/EnemyTankLevel3.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyTankLevel3::EnemyTankLevel3(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                                 glm::vec3 velocity)
    : EnemyTank(id, level, local, Stats, DelayCut, state, position, velocity) {}

uint8_t EnemyTankLevel3::typeId() const {
    return TypeId::EnemyTankLevel3;
}

}  // namespace CoglingGame
