#pragma once
// A pick-up. One step more power for the collector's current weapon.

#include "pickups/Powerup.h"

namespace CoglingGame {

class PowerBoost : public Powerup {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::PowerBoost;

    PowerBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    PowerBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    bool apply(Player& player) override { return boostWeapon(player, WeaponStat::Power); }
};

}  // namespace CoglingGame
