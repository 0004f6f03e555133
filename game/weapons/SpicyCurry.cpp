#include "weapons/SpicyCurry.h"

#include <algorithm>

#include <memory>

#include "core/Random.h"
#include "shots/SpicyCurryShot.h"

namespace CoglingGame {

namespace {
constexpr float StartOffset = 0.04f;
// The flames' speed, whatever the weapon's: its speed is their lifetime.
constexpr float FlameSpeed = 0.05859375f;
constexpr int32_t BaseLifetime = 8;
}  // namespace

SpicyCurry::SpicyCurry() : Weapon("Spicy Curry", TypeId::SpicyCurry) {
    start();
}

void SpicyCurry::fire(uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction) {
    glm::vec3 unit;
    if (!unitOf(direction, unit)) {
        return;
    }
    resetCooldown();
    const glm::vec3 start = startPoint(at, StartOffset);
    const glm::vec3 flat(unit.x * FlameSpeed, unit.y * FlameSpeed, 0.0f);
    creditShots(ownerId, level, std::min(shots(), maxShots()));
    const int32_t lifetime = static_cast<int32_t>(speed()) + BaseLifetime;
    for (uint8_t i = 0; i < shots(); ++i) {
        // One draw per flame, in creation order: always clockwise of the aim,
        // up to two thirds of a radian.
        const float angle = static_cast<float>(Kestrum::rand15()) / 32767.0f / 1.5f;
        addShot(std::make_unique<SpicyCurryShot>(Kestrum::NetworkedObject::nextId(), ownerId, true, level, power(), start,
                                   turn(flat, angle), lifetime),
                level);
    }
}

}  // namespace CoglingGame
