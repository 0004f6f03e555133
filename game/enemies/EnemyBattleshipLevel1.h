#pragma once
// The weakest battleship: dropper delay 60; launcher speed 6.

#include "enemies/EnemyBattleship.h"

namespace CoglingGame {

class EnemyBattleshipLevel1 : public EnemyBattleship {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{150, 0, 0.01171875f, 0, 1.0f};
    // Dropper delay and shots, launcher speed and delay.
    static constexpr Arming Arms{180, 0, 5, 0};

    EnemyBattleshipLevel1(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                          glm::vec3 velocity);

    uint8_t typeId() const override;
};

}  // namespace CoglingGame
