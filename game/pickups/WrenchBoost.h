#pragma once
// A pick-up. The Wrench effect: enemies the collector kills may drop a gear.

#include "pickups/Powerup.h"

namespace CoglingGame {

class WrenchBoost : public Powerup {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::WrenchBoost;

    WrenchBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    WrenchBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    bool apply(Player& player) override { return gainEffect(player); }
};

}  // namespace CoglingGame
