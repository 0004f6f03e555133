/*
 * Fires pellets through the shared aimed fan; StartOffset shifts their common start point, and the
 * 0.01 radian step keeps several pellets nearly parallel.
 */
#include "weapons/BbGun.h"

#include "shots/BbGunShot.h"

namespace CoglingGame {

namespace {
constexpr float StartOffset = 0.04f;
constexpr float FanAngle = 0.01f;
}  // namespace

BbGun::BbGun() : Weapon("BB Gun", TypeId::BbGun) {
    start();
}

void BbGun::fire(uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction) {
    fireAimedFan(&makeShot<BbGunShot>, ownerId, level, at, direction, StartOffset, FanAngle);
}

}  // namespace CoglingGame
