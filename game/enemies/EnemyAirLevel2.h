#pragma once
// The second aircraft: dropper power 2, delay 165 or 190.

#include "enemies/EnemyAir.h"

namespace CoglingGame {

class EnemyAirLevel2 : public EnemyAir {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{30, 0, 0.0234375f, 3, 0.75f};
    // 1-in-2 delay, delay, power, speed, shots.
    static constexpr Arming Arms{25, 50, 1, 0, 0};

    EnemyAirLevel2(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                   glm::vec3 velocity);

    uint8_t typeId() const override;
    int32_t spawnCost() const override { return Stats.spawnCost; }
};

}  // namespace CoglingGame
