/*
 * Makes a square player shot that asks for the hit particle, and builds its sprite.
 */
#include "shots/SlingshotShot.h"

#include "Resources.h"
#include "render/DrawableSingle.h"
#include "render/Spriteset3D.h"

namespace CoglingGame {

SlingshotShot::SlingshotShot(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage,
                             glm::vec3 position, glm::vec3 velocity)
    : PlayerShot(id, ownerId, local, level, Size, Size, damage, position, velocity, true) {}

void SlingshotShot::buildPresentation() {
    // The z is set here because clientStep moves the sprite in x and y only.
    setSprite(std::make_unique<Kestrum::DrawableSingle>(ammo1Sheet, 0.0f, 0.0f, position().z));
}

}  // namespace CoglingGame
