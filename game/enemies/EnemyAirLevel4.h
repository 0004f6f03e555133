#pragma once
// The strongest aircraft: dropper speed 3, three bombs, delay 90 or 140.

#include "enemies/EnemyAir.h"

namespace CoglingGame {

class EnemyAirLevel4 : public EnemyAir {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{80, 1, 0.03125f, 10, 0.0f};
    // 1-in-2 delay, delay, power, speed, shots.
    static constexpr Arming Arms{50, 100, 0, 2, 2};

    EnemyAirLevel4(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                   glm::vec3 velocity);

    uint8_t typeId() const override;
    int32_t spawnCost() const override { return Stats.spawnCost; }
};

}  // namespace CoglingGame
