/*
 * Hands this strength's stats and a delay cut of 200 to the shared tank, reports its type id and
 * presents the sprite at depth offset 0.
 */
#include "enemies/EnemyTankLevel1.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyTankLevel1::EnemyTankLevel1(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                                 glm::vec3 velocity)
    : EnemyTank(id, level, local, Stats, DelayCut, state, position, velocity) {}

uint8_t EnemyTankLevel1::typeId() const {
    return TypeId::EnemyTankLevel1;
}

void EnemyTankLevel1::buildPresentation() {
    presentTank(false);
}

}  // namespace CoglingGame
