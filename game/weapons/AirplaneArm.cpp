#include "weapons/AirplaneArm.h"

namespace CoglingGame {

AirplaneArm::AirplaneArm() : Weapon("Paper Airplane", 31) {
    start();
}

void AirplaneArm::fire(uint32_t /*ownerId*/, CoglingLevel* /*level*/, glm::vec3 /*start*/, glm::vec3 /*direction*/) {
    resetCooldown();
}

}  // namespace CoglingGame
