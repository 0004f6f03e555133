#pragma once
// A pick-up. The Shield effect, at the front of the list: it absorbs one hit.

#include "pickups/Powerup.h"

namespace CoglingGame {

class ShieldBoost : public Powerup {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::ShieldBoost;

    ShieldBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    ShieldBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    bool apply(Player& player) override { return gainEffect(player); }
};

}  // namespace CoglingGame
