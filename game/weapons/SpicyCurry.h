/*
 * Sets the values that start() loads and the boosts are clamped to.
 */
#pragma once
// A short-lived spray of flames; its speed is extra flame lifetime.

#include "weapons/Weapon.h"

namespace CoglingGame {

class SpicyCurry : public Weapon {
public:
    SpicyCurry();

    void fire(uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction) override;

    uint8_t basePower() const override { return 1; }
    // Zero still gives moving flames, because fire() uses a fixed flame speed and adds this value
    // to a base lifetime of 8; boosts extend that to 16 at most.
    uint8_t baseSpeed() const override { return 0; }
    uint8_t baseShots() const override { return 1; }
    uint8_t baseDelay() const override { return 8; }
    uint8_t maxPower() const override { return 5; }
    uint8_t maxSpeed() const override { return 8; }
    uint8_t maxShots() const override { return 5; }
    uint8_t minDelay() const override { return 4; }
};

}  // namespace CoglingGame
