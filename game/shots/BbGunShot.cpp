/*
 * Gives the shared player shot its pellet look and box size; flight and hits stay with the base
 * class.
 */
#include "shots/BbGunShot.h"

#include "Resources.h"
#include "render/DrawableSingle.h"
#include "render/Spriteset3D.h"

namespace CoglingGame {

namespace {
constexpr float SpriteScale = 0.75f;
}  // namespace

BbGunShot::BbGunShot(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage,
                     glm::vec3 position, glm::vec3 velocity)
    : PlayerShot(id, ownerId, local, level, Size, Size, damage, position, velocity, true) {}

void BbGunShot::buildPresentation() {
    auto pellet = std::make_unique<Kestrum::DrawableSingle>(ammo1Sheet, 0.0f, 0.0f, position().z);
    pellet->setColour(0.0f, 0.0f, 0.0f, 1.0f);
    // The pivot is put at the centre so that the scaling shrinks the pellet around its middle.
    pellet->setPivot(pellet->width() / 2.0f, pellet->height() / 2.0f);
    pellet->scale(SpriteScale, SpriteScale);
    // The move empties pellet, so all set-up comes before it.
    setSprite(std::move(pellet));
}

}  // namespace CoglingGame
