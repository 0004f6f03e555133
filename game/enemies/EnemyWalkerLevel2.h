#pragma once
// A walker of strength 2: Buster speed 14, delay 125.

#include "enemies/EnemyWalker.h"

namespace CoglingGame {

class EnemyWalkerLevel2 : public EnemyWalker {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{20, 0, 0.01953125f, 2, 0.75f};
    // Buster speed, then delay.
    static constexpr Arming Arms{8, 55};

    EnemyWalkerLevel2(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                      glm::vec3 velocity);

    uint8_t typeId() const override;
    int32_t spawnCost() const override { return Stats.spawnCost; }
};

}  // namespace CoglingGame
