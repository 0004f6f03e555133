/*
 * Drops a bomb under capped gravity and bursts it on contact. simulate changes the motion,
 * localStep tests players before level bounds and geometry, and clientStep only moves and spins
 * the sprite.
 */
#include "shots/Bomb.h"

#include "Resources.h"
#include "levels/CoglingLevel.h"
#include "physics/CollisionGrid.h"
#include "render/DrawableTiled.h"
#include "render/SpritesetTiled.h"

namespace CoglingGame {

namespace {
constexpr float Gravity = 0.0005f;
constexpr float FallingSpeed = -0.025f;
constexpr float Pivot = 0.03125f;
constexpr float DepthOffset = 49.0f;
constexpr float Spin = 0.1f;
}  // namespace

Bomb::Bomb(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage, glm::vec3 position,
           glm::vec3 velocity)
    : Shot(id, ownerId, local, level, Size, Size, damage, position, velocity, true) {}

void Bomb::buildPresentation() {
    setSprite(makeSprite(position(), DepthOffset));
}

std::unique_ptr<Kestrum::Drawable3D> Bomb::makeSprite(glm::vec3 position, float depthOffset) {
    auto bomb = std::make_unique<Kestrum::DrawableTiled>(ammo4Sheet, 1.0f, 1.0f, position.x, position.y, position.z);
    bomb->setPivot(Pivot, Pivot);
    bomb->setDepthOffset(depthOffset);
    return bomb;
}

void Bomb::localStep(Kestrum::StateRecord&, glm::vec3& position, glm::vec3&) {
    if (isDead()) {
        return;
    }
    // The box has to follow the position first, since the player query below reads it.
    placeBox(position);
    if (gameLevel()->playerGrid()->query(collisionBox_).empty()) {
        // Leaving the level ends the bomb without a blast or airship damage.
        if (!isInsideLevel(position)) {
            kill();
            return;
        }
        if (!touchesGeometry()) {
            return;
        }
        damageAirship();
        blast(position);
        kill();
        return;
    }
    blast(position);
    // Geometry has not been tested on this path, unlike the one above, so the conditional call is
    // used.
    damageAirshipOnGeometry();
    kill();
}

void Bomb::simulate(Kestrum::StateRecord&, glm::vec3& position, glm::vec3& velocity) {
    // The cap is tested before subtracting, so the speed may pass it by a fraction of a step. From
    // rest it takes about 50 updates: 0.025 / 0.0005.
    if (advance(position, velocity) && velocity.y > FallingSpeed) {
        velocity.y -= Gravity;
    }
}

void Bomb::clientStep(Kestrum::StateRecord&, glm::vec3& position, glm::vec3&) {
    placeSprite(position, false);
    if (sprite()) {
        sprite()->rotate(0.0f, 0.0f, Spin);
    }
}

}  // namespace CoglingGame
