#include "weapons/Slingshot.h"

namespace CoglingGame {

Slingshot::Slingshot() : Weapon("Slingshot", 28) {
    start();
}

void Slingshot::fire(uint32_t /*ownerId*/, CoglingLevel* /*level*/, glm::vec3 /*start*/, glm::vec3 /*direction*/) {
    resetCooldown();
}

}  // namespace CoglingGame
