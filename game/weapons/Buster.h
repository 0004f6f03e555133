#pragma once
// The walkers' gun: shots straight along x whose speed scales with the aim's x.

#include "weapons/Weapon.h"

namespace CoglingGame {

class Buster : public Weapon {
public:
    Buster();

    void fire(uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction) override;

    uint8_t basePower() const override { return 1; }
    uint8_t baseSpeed() const override { return 6; }
    uint8_t baseShots() const override { return 1; }
    uint8_t baseDelay() const override { return 180; }
    uint8_t maxPower() const override { return 255; }
    uint8_t maxSpeed() const override { return 255; }
    uint8_t maxShots() const override { return 255; }
    uint8_t minDelay() const override { return 0; }
};

}  // namespace CoglingGame
