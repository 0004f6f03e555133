#include "weapons/Weapon.h"

#include <algorithm>

namespace CoglingGame {

namespace {

// The sum is formed and compared in 32 bits, then stored back as a byte;
// clamping below at 0 keeps a negative boost from wrapping it.
uint8_t raised(uint8_t value, int32_t amount, uint8_t limit) {
    const int32_t sum = static_cast<int32_t>(value) + amount;
    return static_cast<uint8_t>(std::clamp<int32_t>(sum, 0, limit));
}

}  // namespace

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
    const int32_t lowered = static_cast<int32_t>(delay_) - amount;
    delay_ = static_cast<uint8_t>(std::clamp<int32_t>(lowered, minDelay(), 255));
}

}  // namespace CoglingGame
