#pragma once
// A pick-up. One step less delay between the current weapon's triggers.

#include "pickups/Powerup.h"

namespace CoglingGame {

class DelayBoost : public Powerup {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::DelayBoost;

    DelayBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    DelayBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    bool apply(Player& player) override { return boostWeapon(player, WeaponStat::Delay); }
};

}  // namespace CoglingGame
