/*
 * Holds the stat, cooldown and firing code that the weapon classes share. A class's constructor
 * calls start() to load its values; tickCooldown() then counts up until canFire() holds, and
 * fire() restarts the count. Aim helpers turn a direction into a velocity, the fan helpers build
 * shots from it, and addShot() passes them to the level.
 */
#include "weapons/Weapon.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "net/NetworkedGame.h"
#include "world/Level.h"
#include "net/PeerRecord.h"
#include "shots/Shot.h"

namespace CoglingGame {

namespace {

// The sum is formed and compared in 32 bits, then stored back as a byte;
// clamping below at 0 keeps a negative boost from wrapping it.
uint8_t raised(uint8_t value, int32_t amount, uint8_t limit) {
    const int32_t sum = static_cast<int32_t>(value) + amount;
    return static_cast<uint8_t>(std::clamp<int32_t>(sum, 0, limit));
}

}  // namespace

// Runs from the derived constructor because the base values are pure virtual in Weapon and cannot
// be reached from its own constructor. Starting the cooldown at the base delay makes a new weapon
// ready at once.
void Weapon::start() {
    resetStats();
    cooldown_ = baseDelay();
}

void Weapon::resetStats() {
    speed_ = baseSpeed();
    delay_ = baseDelay();
    power_ = basePower();
    shots_ = baseShots();
}

void Weapon::tickCooldown() {
    // Stopping at 255 keeps the byte from wrapping to 0, which would make a long-rested weapon
    // wait again.
    if (cooldown_ != 255) {
        ++cooldown_;
    }
}

void Weapon::boostPower(int32_t amount) {
    power_ = raised(power_, amount, maxPower());
}

void Weapon::boostSpeed(int32_t amount) {
    speed_ = raised(speed_, amount, maxSpeed());
}

void Weapon::boostShots(int32_t amount) {
    shots_ = raised(shots_, amount, maxShots());
}

void Weapon::boostDelay(int32_t amount) {
    // A positive amount shortens the wait: 28 less 20 is 8, which a minimum of 12 raises to 12.
    const int32_t lowered = static_cast<int32_t>(delay_) - amount;
    delay_ = static_cast<uint8_t>(std::clamp<int32_t>(lowered, minDelay(), 255));
}

bool Weapon::isFinite(glm::vec3 direction) {
    return std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z);
}

bool Weapon::unitOf(glm::vec3 direction, glm::vec3& unit) {
    const float length = glm::length(direction);
    // Finite components can still overflow the length to infinity, and tiny ones can underflow it
    // to 0, so both are tested before dividing.
    if (!isFinite(direction) || !(length > 0.0f) || !std::isfinite(length)) {
        return false;
    }
    unit = direction / length;
    return true;
}

bool Weapon::aimedVelocity(glm::vec3 direction, glm::vec3& velocity) const {
    glm::vec3 unit;
    if (!unitOf(direction, unit)) {
        return false;
    }
    velocity = unit * static_cast<float>(speed_) / 256.0f;
    return true;
}

glm::vec3 Weapon::turn(glm::vec3 velocity, float angle) {
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    // The z part is dropped, so turned shots stay in the x-y plane.
    return {velocity.x * c + velocity.y * s, velocity.y * c - velocity.x * s, 0.0f};
}

void Weapon::creditShots(uint32_t ownerId, Kestrum::Level* level, uint32_t count) {
    if (Kestrum::PeerRecord* shooter = Kestrum::NetworkedGame::peerRecord(level->findPeer(ownerId))) {
        shooter->shotsFired += count;
    }
}

void Weapon::addShot(std::unique_ptr<Shot> shot, Kestrum::Level* level) {
    level->addObject(std::move(shot));
}

void Weapon::fireFan(ShotMaker make, uint32_t ownerId, Kestrum::Level* level, glm::vec3 start, glm::vec3 velocity,
                     float theta) const {
    const float turns[] = {theta, -theta, 2.0f * theta, -2.0f * theta};
    // A count of 0 or 4 also takes all four turns, giving five shots with the straight one.
    const size_t turned = shots_ == 1 ? 0 : shots_ == 2 ? 1 : shots_ == 3 ? 2 : 4;
    addShot(make(Kestrum::NetworkedObject::nextId(), ownerId, level, power_, start, velocity), level);
    for (size_t i = 0; i < turned; ++i) {
        addShot(make(Kestrum::NetworkedObject::nextId(), ownerId, level, power_, start, turn(velocity, turns[i])),
                level);
    }
}

void Weapon::fireAimedFan(ShotMaker make, uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction,
                          float offset, float theta) {
    glm::vec3 velocity;
    if (!aimedVelocity(direction, velocity)) {
        return;
    }
    // Follows the aim check, so a refused aim costs neither cooldown nor credit.
    resetCooldown();
    creditShots(ownerId, level, std::min(shots_, maxShots()));
    fireFan(make, ownerId, level, startPoint(at, offset), velocity, theta);
}

}  // namespace CoglingGame
