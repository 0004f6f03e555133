/*
 * Binds one type id to the shared pick-up behaviour, so only that id and the helper called by
 * apply set this kind apart.
 */
#pragma once
// A pick-up. The Shoes effect: the collector runs faster.

#include "pickups/Powerup.h"

namespace CoglingGame {

class ShoesBoost : public Powerup {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::ShoesBoost;

    ShoesBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    ShoesBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    // A false from gainEffect is passed on and keeps the pick-up lying there.
    bool apply(Player& player) override { return gainEffect(player); }
};

}  // namespace CoglingGame
