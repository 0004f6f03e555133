/*
 * Equips the shared walker with this strength's stats, a Buster boost of 13 and a delay cut of
 * 165, and identifies its type.
 */
#include "enemies/EnemyWalkerLevel4.h"

#include "ObjectKinds.h"

namespace CoglingGame {

EnemyWalkerLevel4::EnemyWalkerLevel4(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                                     glm::vec3 velocity)
    : EnemyWalker(id, level, local, Stats, Arms, state, position, velocity) {}

uint8_t EnemyWalkerLevel4::typeId() const {
    return TypeId::EnemyWalkerLevel4;
}

}  // namespace CoglingGame
