#pragma once
// A walker of strength 3: Buster speed 18, delay 70.

#include "enemies/EnemyWalker.h"

namespace CoglingGame {

class EnemyWalkerLevel3 : public EnemyWalker {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{40, 1, 0.01953125f, 5, 0.5f};
    // Buster speed, then delay.
    static constexpr Arming Arms{12, 110};

    EnemyWalkerLevel3(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                      glm::vec3 velocity);

    uint8_t typeId() const override;
    int32_t spawnCost() const override { return Stats.spawnCost; }
};

}  // namespace CoglingGame
