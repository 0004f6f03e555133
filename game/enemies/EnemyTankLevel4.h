#pragma once
// The strongest tank: dropper delay 10.

#include "enemies/EnemyTank.h"

namespace CoglingGame {

class EnemyTankLevel4 : public EnemyTank {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{1000, 3, 0.015625f, 0, 0.0f};
    // Taken off the dropper's delay.
    static constexpr int32_t DelayCut = 230;

    EnemyTankLevel4(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                    glm::vec3 velocity);

    uint8_t typeId() const override;
};

}  // namespace CoglingGame
