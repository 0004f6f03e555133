/*
 * Sends a single bomb along the normalised aim at the weapon's speed, whatever the shot count, and
 * adds nothing to the shots-fired counter.
 */
#include "weapons/BombLauncher.h"

#include <memory>

#include "shots/BombLaunched.h"

namespace CoglingGame {

namespace {
constexpr float StartOffset = 0.03125f;
}  // namespace

BombLauncher::BombLauncher() : Weapon("Bomb Launcher", NoEquip) {
    start();
}

void BombLauncher::fire(uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction) {
    glm::vec3 velocity;
    if (!aimedVelocity(direction, velocity)) {
        return;
    }
    // Reached only with a usable aim, so a refused trigger leaves the cooldown as it was.
    resetCooldown();
    addShot(std::make_unique<BombLaunched>(Kestrum::NetworkedObject::nextId(), ownerId, true, level, power(),
                             startPoint(at, StartOffset), velocity),
            level);
}

}  // namespace CoglingGame
