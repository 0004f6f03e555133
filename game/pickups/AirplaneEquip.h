/*
 * Ties one type id to the shared Powerup behaviour; apply returns equipWeapon's answer, so a
 * refused weapon leaves the pick-up in place.
 */
#pragma once
// A pick-up. Hands the collector the Paper Airplane.

#include "pickups/Powerup.h"

namespace CoglingGame {

class AirplaneEquip : public Powerup {
public:
    // Qualified in full because this member hides the outer TypeId.
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::AirplaneEquip;

    AirplaneEquip(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    AirplaneEquip(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    bool apply(Player& player) override { return equipWeapon(player); }
};

}  // namespace CoglingGame
