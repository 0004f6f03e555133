#pragma once
// A tank of strength 2: dropper delay 30.

#include "enemies/EnemyTank.h"

namespace CoglingGame {

class EnemyTankLevel2 : public EnemyTank {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{500, 1, 0.0078125f, 0, 0.75f};
    // Taken off the dropper's delay.
    static constexpr int32_t DelayCut = 210;

    EnemyTankLevel2(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                    glm::vec3 velocity);

    uint8_t typeId() const override;
};

}  // namespace CoglingGame
