#include "weapons/BbGun.h"

#include <algorithm>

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
    glm::vec3 unit;
    if (!unitOf(direction, unit)) {
        return;
    }
    resetCooldown();
    const glm::vec3 velocity = unit * static_cast<float>(speed()) / 256.0f;
    creditShots(ownerId, level, std::min(shots(), maxShots()));
    fireFan(
        [](uint32_t id, uint32_t owner, CoglingLevel* l, uint8_t damage, glm::vec3 p, glm::vec3 v) -> Shot* {
            return new BbGunShot(id, owner, true, l, damage, p, v);
        },
        ownerId, level, startPoint(at, StartOffset), velocity, FanAngle);
}

}  // namespace CoglingGame
