/*
 * Supplies a type id and a weapon hand-over to Powerup; the falling and the search for a collector
 * come from the base.
 */
#pragma once
// A pick-up. Hands the collector the BB Gun.

#include "pickups/Powerup.h"

namespace CoglingGame {

class BbGunEquip : public Powerup {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::BbGunEquip;

    // A given velocity makes the pick-up non-local; the shorter constructor makes a local one with
    // a random toss.
    BbGunEquip(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    BbGunEquip(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    bool apply(Player& player) override { return equipWeapon(player); }
};

}  // namespace CoglingGame
