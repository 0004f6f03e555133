#include "weapons/Slingshot.h"

#include "levels/CoglingLevel.h"
#include "shots/SlingshotShot.h"

namespace CoglingGame {

namespace {
constexpr float StartOffset = 0.015625f;
constexpr float FanAngle = 0.1f;
}  // namespace

Slingshot::Slingshot() : Weapon("Slingshot", 28) {
    start();
}

void Slingshot::fire(uint32_t ownerId, CoglingLevel* level, glm::vec3 at, glm::vec3 direction) {
    fireAimedFan(&makeShot<SlingshotShot>, ownerId, level, at, direction, StartOffset, FanAngle);
}

}  // namespace CoglingGame
