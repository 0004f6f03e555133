#pragma once
// A pick-up. The Binoculars effect: the collector's camera stands further back.

#include "pickups/Powerup.h"

namespace CoglingGame {

class BinocularsBoost : public Powerup {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::BinocularsBoost;

    BinocularsBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    BinocularsBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    bool apply(Player& player) override { return gainEffect(player); }
};

}  // namespace CoglingGame
