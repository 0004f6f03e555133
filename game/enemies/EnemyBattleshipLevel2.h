#pragma once
// The second battleship: two bombs every 90 ticks; launcher speed 10, delay 100.

#include "enemies/EnemyBattleship.h"

namespace CoglingGame {

class EnemyBattleshipLevel2 : public EnemyBattleship {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{300, 0, 0.015625f, 0, 0.75f};
    // Dropper delay and shots, launcher speed and delay.
    static constexpr Arming Arms{150, 1, 9, 50};

    EnemyBattleshipLevel2(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                          glm::vec3 velocity);

    uint8_t typeId() const override;
};

}  // namespace CoglingGame
