#include "weapons/BbGun.h"

#include "levels/CoglingLevel.h"
#include "shots/BbGunShot.h"

namespace CoglingGame {

namespace {
constexpr float StartOffset = 0.04f;
constexpr float FanAngle = 0.01f;
}  // namespace

BbGun::BbGun() : Weapon("BB Gun", 29) {
    start();
}

void BbGun::fire(uint32_t ownerId, CoglingLevel* level, glm::vec3 at, glm::vec3 direction) {
    fireAimedFan(
        [](uint32_t id, uint32_t owner, CoglingLevel* l, uint8_t damage, glm::vec3 p, glm::vec3 v) -> Shot* {
            return new BbGunShot(id, owner, true, l, damage, p, v);
        },
        ownerId, level, at, direction, StartOffset, FanAngle);
}

}  // namespace CoglingGame
