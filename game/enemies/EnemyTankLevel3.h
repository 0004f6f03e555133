#pragma once
// A tank of strength 3: dropper delay 20.

#include "enemies/EnemyTank.h"

namespace CoglingGame {

class EnemyTankLevel3 : public EnemyTank {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{750, 2, 0.01171875f, 0, 0.5f};
    // Taken off the dropper's delay.
    static constexpr int32_t DelayCut = 220;

    EnemyTankLevel3(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                    glm::vec3 velocity);

    uint8_t typeId() const override;
};

}  // namespace CoglingGame
