#pragma once
// The third battleship: three bombs every 90 ticks; launcher speed 14, delay 75.

#include "enemies/EnemyBattleship.h"

namespace CoglingGame {

class EnemyBattleshipLevel3 : public EnemyBattleship {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{450, 1, 0.01953125f, 0, 0.5f};
    // Dropper delay and shots, launcher speed and delay.
    static constexpr Arming Arms{150, 2, 13, 75};

    EnemyBattleshipLevel3(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                          glm::vec3 velocity);

    uint8_t typeId() const override;
};

}  // namespace CoglingGame
