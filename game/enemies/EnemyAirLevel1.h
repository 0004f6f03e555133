#pragma once
// The weakest aircraft: dropper delay 190 or 215.

#include "enemies/EnemyAir.h"

namespace CoglingGame {

class EnemyAirLevel1 : public EnemyAir {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{10, 0, 0.015625f, 1, 1.0f};
    // 1-in-2 delay, delay, power, speed, shots.
    static constexpr Arming Arms{25, 25, 0, 0, 0};

    EnemyAirLevel1(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                   glm::vec3 velocity);

    uint8_t typeId() const override;
    int32_t spawnCost() const override { return Stats.spawnCost; }
};

}  // namespace CoglingGame
