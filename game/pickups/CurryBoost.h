#pragma once
// A pick-up. One hit point back for the collector, up to the maximum.

#include "pickups/Powerup.h"

namespace CoglingGame {

class CurryBoost : public Powerup {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::CurryBoost;

    CurryBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position, glm::vec3 velocity)
        : Powerup(TypeId, id, level, position, velocity) {}
    CurryBoost(uint32_t id, Kestrum::Level* level, glm::vec3 position) : Powerup(TypeId, id, level, position) {}

    uint8_t typeId() const override { return TypeId; }
    bool apply(Player& player) override { return healPlayer(player); }
};

}  // namespace CoglingGame
