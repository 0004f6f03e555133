/*
 * Supplies the base values and boost limits that Weapon's shared code reads through virtual calls.
 * A fresh gun sends a pellet at 18/256, about 0.07 units per tick, and waits 70 ticks between
 * triggers.
 */
#pragma once
// A slow, hard-hitting pellet gun.

#include "weapons/Weapon.h"

namespace CoglingGame {

class BbGun : public Weapon {
public:
    BbGun();

    void fire(uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction) override;

    uint8_t basePower() const override { return 9; }
    uint8_t baseSpeed() const override { return 18; }
    uint8_t baseShots() const override { return 1; }
    uint8_t baseDelay() const override { return 70; }
    uint8_t maxPower() const override { return 25; }
    uint8_t maxSpeed() const override { return 25; }
    uint8_t maxShots() const override { return 4; }
    uint8_t minDelay() const override { return 30; }
};

}  // namespace CoglingGame
