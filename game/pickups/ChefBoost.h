#pragma once
// A pick-up. The Chef effect: enemies the collector kills may drop a curry.

#include "pickups/Powerup.h"

namespace CoglingGame {

class ChefBoost : public Powerup {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::ChefBoost;

    ChefBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    ChefBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    bool apply(Player& player) override { return gainEffect(player); }
};

}  // namespace CoglingGame
