#include "weapons/BombLauncher.h"

#include "levels/CoglingLevel.h"
#include "shots/BombLaunched.h"

namespace CoglingGame {

namespace {
constexpr float StartOffset = 0.03125f;
}  // namespace

BombLauncher::BombLauncher() : Weapon("Bomb Launcher", 0) {
    start();
}

void BombLauncher::fire(uint32_t ownerId, CoglingLevel* level, glm::vec3 at, glm::vec3 direction) {
    glm::vec3 velocity;
    if (!aimedVelocity(direction, velocity)) {
        return;
    }
    resetCooldown();
    addShot(new BombLaunched(Kestrum::NetworkedObject::nextId(), ownerId, true, level, power(),
                             startPoint(at, StartOffset), velocity),
            level);
}

}  // namespace CoglingGame
