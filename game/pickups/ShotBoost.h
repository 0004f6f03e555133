#pragma once
// A pick-up. One shot more per trigger of the collector's current weapon.

#include "pickups/Powerup.h"

namespace CoglingGame {

class ShotBoost : public Powerup {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::ShotBoost;

    ShotBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    ShotBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    bool apply(Player& player) override { return boostWeapon(player, WeaponStat::Shots); }
};

}  // namespace CoglingGame
