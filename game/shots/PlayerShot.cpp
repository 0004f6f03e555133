/*
 * Splits a player shot's tick into a hit test that a dead shot skips, a straight move, and a
 * sprite update that leaves z alone.
 */
#include "shots/PlayerShot.h"

namespace CoglingGame {

void PlayerShot::localStep(Kestrum::StateRecord&, glm::vec3& position, glm::vec3&) {
    if (!isDead()) {
        hitEnemies(position);
    }
}

void PlayerShot::simulate(Kestrum::StateRecord&, glm::vec3& position, glm::vec3& velocity) {
    advance(position, velocity);
}

void PlayerShot::clientStep(Kestrum::StateRecord&, glm::vec3& position, glm::vec3&) {
    placeSprite(position, false);
}

}  // namespace CoglingGame
