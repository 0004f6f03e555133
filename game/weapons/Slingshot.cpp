/*
 * Hands each trigger to the shared aimed fan, which checks the aim, restarts the cooldown, credits
 * the shooter and spreads the pebbles 0.1 radian apart.
 */
#include "weapons/Slingshot.h"

#include "shots/SlingshotShot.h"

namespace CoglingGame {

namespace {
constexpr float StartOffset = 0.015625f;
constexpr float FanAngle = 0.1f;
}  // namespace

Slingshot::Slingshot() : Weapon("Slingshot", TypeId::Slingshot) {
    start();
}

void Slingshot::fire(uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction) {
    fireAimedFan(&makeShot<SlingshotShot>, ownerId, level, at, direction, StartOffset, FanAngle);
}

}  // namespace CoglingGame
