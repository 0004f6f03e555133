#pragma once
// The aircraft's and tanks' bombs, dropped in a fan; the enemies raise its
// values with the same boosts as the players' pick-ups.

#include "weapons/Weapon.h"

namespace CoglingGame {

class BombDropper : public Weapon {
public:
    BombDropper();

    void fire(uint32_t ownerId, Kestrum::Level* level, glm::vec3 at, glm::vec3 direction) override;

    uint8_t basePower() const override { return 1; }
    uint8_t baseSpeed() const override { return 1; }
    uint8_t baseShots() const override { return 1; }
    uint8_t baseDelay() const override { return 240; }
    uint8_t maxPower() const override { return 255; }
    uint8_t maxSpeed() const override { return 255; }
    uint8_t maxShots() const override { return 255; }
    uint8_t minDelay() const override { return 0; }
};

}  // namespace CoglingGame
