/*
 * Gives Weapon's shared code the starting values and the bounds for boosts. Pebbles begin at 8/256
 * = 0.03125 units per tick, and boosts can bring the wait between triggers from 28 ticks down to
 * 12.
 */
#pragma once
// The players' starting weapon: one pebble per trigger, upgradable.

#include "weapons/Weapon.h"

namespace CoglingGame {

class Slingshot : public Weapon {
public:
    Slingshot();

    void fire(uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction) override;

    uint8_t basePower() const override { return 3; }
    uint8_t baseSpeed() const override { return 8; }
    uint8_t baseShots() const override { return 1; }
    uint8_t baseDelay() const override { return 28; }
    uint8_t maxPower() const override { return 12; }
    uint8_t maxSpeed() const override { return 20; }
    uint8_t maxShots() const override { return 4; }
    uint8_t minDelay() const override { return 12; }
};

}  // namespace CoglingGame
