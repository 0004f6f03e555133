#pragma once
// The strongest walker: Buster speed 19, delay 15.

#include "enemies/EnemyWalker.h"

namespace CoglingGame {

class EnemyWalkerLevel4 : public EnemyWalker {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{60, 1, 0.0234375f, 8, 0.0f};
    // Buster speed, then delay.
    static constexpr Arming Arms{13, 165};

    EnemyWalkerLevel4(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                      glm::vec3 velocity);

    uint8_t typeId() const override;
    int32_t spawnCost() const override { return Stats.spawnCost; }
};

}  // namespace CoglingGame
