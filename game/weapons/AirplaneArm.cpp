#include "weapons/AirplaneArm.h"

#include "Globals.h"
#include "levels/CoglingLevel.h"
#include "shots/AirplaneShot.h"

namespace CoglingGame {

namespace {
constexpr float StartOffset = 0.015625f;
}  // namespace

AirplaneArm::AirplaneArm() : Weapon("Paper Airplane", 31) {
    start();
}

void AirplaneArm::fire(uint32_t ownerId, CoglingLevel* level, glm::vec3 at, glm::vec3 direction) {
    glm::vec3 velocity;
    if (!aimedVelocity(direction, velocity)) {
        return;
    }
    resetCooldown();
    // Planes count as shots fired in a match, where their hits count too;
    // in the lobby, whose counters nothing clears, they stay uncounted.
    if (level->id() != static_cast<uint32_t>(WaitLevelId)) {
        creditShots(ownerId, level, 1);
    }
    addShot(new AirplaneShot(Kestrum::NetworkedObject::nextId(), ownerId, true, level, power(),
                             startPoint(at, StartOffset), velocity),
            level);
}

}  // namespace CoglingGame
