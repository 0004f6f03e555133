#include "weapons/Slingshot.h"

#include <algorithm>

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
    glm::vec3 unit;
    if (!unitOf(direction, unit)) {
        return;
    }
    resetCooldown();
    const glm::vec3 velocity = unit * static_cast<float>(speed()) / 256.0f;
    creditShots(ownerId, level, std::min(shots(), maxShots()));
    fireFan(
        [](uint32_t id, uint32_t owner, CoglingLevel* l, uint8_t damage, glm::vec3 p, glm::vec3 v) -> Shot* {
            return new SlingshotShot(id, owner, true, l, damage, p, v);
        },
        ownerId, level, startPoint(at, StartOffset), velocity, FanAngle);
}

}  // namespace CoglingGame
