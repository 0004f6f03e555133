#pragma once
// A pick-up. A tenth of the airship's maximum health repaired.

#include "pickups/Powerup.h"

namespace CoglingGame {

class GearBoost : public Powerup {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::GearBoost;

    GearBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    GearBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    bool apply(Player& player) override { return repairAirship(player); }
};

}  // namespace CoglingGame
