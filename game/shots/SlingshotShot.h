/*
 * A small square shot that takes its flight and hits from PlayerShot.
 */
#pragma once
// The Slingshot's pebble.

#include "shots/PlayerShot.h"

namespace CoglingGame {

class SlingshotShot : public PlayerShot {
public:
    // Written from the global scope to tell it from the constant of the same name.
    static constexpr uint8_t TypeId = ::CoglingGame::TypeId::SlingshotShot;
    static constexpr float Size = 0.03125f;

    SlingshotShot(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage, glm::vec3 position,
                  glm::vec3 velocity);

    uint8_t typeId() const override { return TypeId; }
    void buildPresentation() override;
};

}  // namespace CoglingGame
