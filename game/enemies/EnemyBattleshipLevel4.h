#pragma once
// The strongest battleship: a fan of bombs every 90 ticks; launcher speed 14,
// delay 50.

#include "enemies/EnemyBattleship.h"

namespace CoglingGame {

class EnemyBattleshipLevel4 : public EnemyBattleship {
public:
    // Hit points, armour, speed, spawn cost, tint.
    static constexpr EnemyStats Stats{600, 2, 0.0234375f, 0, 0.0f};
    // Dropper delay and shots, launcher speed and delay.
    static constexpr Arming Arms{150, 3, 13, 100};

    EnemyBattleshipLevel4(uint32_t id, Kestrum::Level* level, bool local, uint8_t state, glm::vec3 position,
                          glm::vec3 velocity);

    uint8_t typeId() const override;
};

}  // namespace CoglingGame
