#pragma once
// The third aircraft: dropper speed 3, two bombs, delay 140 or 165.

#include "enemies/EnemyAir.h"

namespace CoglingGame {

class EnemyAirLevel3 : public EnemyAir {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{50, 1, 0.02734375f, 6, 0.5f};
    // 1-in-2 delay, delay, power, speed, shots.
    static constexpr Arming Arms{25, 75, 0, 2, 1};

    EnemyAirLevel3(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                   glm::vec3 velocity);

    uint8_t typeId() const override;
    int32_t spawnCost() const override { return Stats.spawnCost; }
};

}  // namespace CoglingGame
