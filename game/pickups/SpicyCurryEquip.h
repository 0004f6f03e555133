/*
 * Binds one type id to the weapon-giving behaviour of the base class, which does the falling,
 * collecting and expiring.
 */
#pragma once
// A pick-up. Hands the collector the Spicy Curry.

#include "pickups/Powerup.h"

namespace CoglingGame {

class SpicyCurryEquip : public Powerup {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::SpicyCurryEquip;

    SpicyCurryEquip(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    SpicyCurryEquip(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    // No weapon is named here; the base can tell which one is meant only from the type id.
    bool apply(Player& player) override { return equipWeapon(player); }
};

}  // namespace CoglingGame
