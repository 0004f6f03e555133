#include "weapons/BbGun.h"

namespace CoglingGame {

BbGun::BbGun() : Weapon("BB Gun", 29) {
    start();
}

void BbGun::fire(uint32_t /*ownerId*/, CoglingLevel* /*level*/, glm::vec3 /*start*/, glm::vec3 /*direction*/) {
    resetCooldown();
}

}  // namespace CoglingGame
