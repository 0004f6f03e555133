#include "weapons/SpicyCurry.h"

namespace CoglingGame {

SpicyCurry::SpicyCurry() : Weapon("Spicy Curry", 30) {
    start();
}

void SpicyCurry::fire(uint32_t /*ownerId*/, CoglingLevel* /*level*/, glm::vec3 /*start*/, glm::vec3 /*direction*/) {
    resetCooldown();
}

}  // namespace CoglingGame
