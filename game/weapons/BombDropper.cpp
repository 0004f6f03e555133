#include "weapons/BombDropper.h"

#include "shots/Bomb.h"

namespace CoglingGame {

namespace {
constexpr float StartOffset = 0.03125f;
constexpr float FanAngle = 0.25f;
}  // namespace

BombDropper::BombDropper() : Weapon("Bomb Dropper", NoEquip) {
    start();
}

void BombDropper::fire(uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction) {
    if (!isFinite(direction)) {
        return;
    }
    resetCooldown();
    // Neither normalised nor scaled to units per tick: the speed only
    // multiplies the x part.
    const glm::vec3 velocity(static_cast<float>(speed()) * direction.x, direction.y, 0.0f);
    fireFan(&makeShot<Bomb>, ownerId, level, startPoint(at, StartOffset), velocity, FanAngle);
}

}  // namespace CoglingGame
