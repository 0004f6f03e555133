#include "weapons/AirplaneArm.h"

#include <memory>

#include "Globals.h"
#include "shots/AirplaneShot.h"
#include "world/Level.h"

namespace CoglingGame {

namespace {
constexpr float StartOffset = 0.015625f;
}  // namespace

AirplaneArm::AirplaneArm() : Weapon("Paper Airplane", TypeId::PaperAirplane) {
    start();
}

void AirplaneArm::fire(uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction) {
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
    addShot(std::make_unique<AirplaneShot>(Kestrum::NetworkedObject::nextId(), ownerId, true, level, power(),
                             startPoint(at, StartOffset), velocity),
            level);
}

}  // namespace CoglingGame
