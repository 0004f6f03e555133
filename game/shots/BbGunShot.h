#pragma once
// The BB Gun's pellet: a black, slightly smaller pebble.

#include "shots/PlayerShot.h"

namespace CoglingGame {

class BbGunShot : public PlayerShot {
public:
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::BbGunShot;
    static constexpr float Size = 0.08f;

    BbGunShot(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage, glm::vec3 position,
              glm::vec3 velocity);

    uint8_t typeId() const override { return TypeId; }
    void buildPresentation() override;
};

}  // namespace CoglingGame
