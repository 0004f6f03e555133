#pragma once
// A pick-up. The Spring effect: the collector's jumps may be held longer.

#include "pickups/Powerup.h"

namespace CoglingGame {

class SpringBoost : public Powerup {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::SpringBoost;

    SpringBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    SpringBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    bool apply(Player& player) override { return gainEffect(player); }
};

}  // namespace CoglingGame
