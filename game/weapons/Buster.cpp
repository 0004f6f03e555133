/*
 * Fires a fan around a horizontal velocity taken from the aim's x alone, without crediting the
 * shots to a peer.
 */
#include "weapons/Buster.h"

#include "shots/BusterShot.h"

namespace CoglingGame {

namespace {
constexpr float StartOffset = 0.03125f;
constexpr float FanAngle = 0.1f;
}  // namespace

Buster::Buster() : Weapon("Buster", NoEquip) {
    start();
}

void Buster::fire(uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction) {
    if (!isFinite(direction)) {
        return;
    }
    resetCooldown();
    // Only x counts, and it is not normalised.
    const glm::vec3 velocity(static_cast<float>(speed()) / 256.0f * direction.x, 0.0f, 0.0f);
    // At speed 6 an aim x of 2 gives 0.046875; the fan's turned shots still gain a y part.
    fireFan(&makeShot<BusterShot>, ownerId, level, startPoint(at, StartOffset), velocity, FanAngle);
}

}  // namespace CoglingGame
