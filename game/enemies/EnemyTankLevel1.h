#pragma once
// The weakest tank: dropper delay 40.

#include "enemies/EnemyTank.h"

namespace CoglingGame {

class EnemyTankLevel1 : public EnemyTank {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{250, 0, 0.015625f, 0, 1.0f};
    // Taken off the dropper's delay.
    static constexpr int32_t DelayCut = 200;

    EnemyTankLevel1(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                    glm::vec3 velocity);

    uint8_t typeId() const override;
    // Its sprite alone takes depth offset 0; the counter moves on all the same.
    void buildPresentation() override;
};

}  // namespace CoglingGame
