#pragma once
// The weakest walker: Buster speed 10, delay 180.

#include "enemies/EnemyWalker.h"

namespace CoglingGame {

class EnemyWalkerLevel1 : public EnemyWalker {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{6, 0, 0.015625f, 1, 1.0f};
    // Buster speed, then delay.
    static constexpr Arming Arms{4, 0};

    EnemyWalkerLevel1(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                      glm::vec3 velocity);

    uint8_t typeId() const override;
    int32_t spawnCost() const override { return Stats.spawnCost; }
};

}  // namespace CoglingGame
