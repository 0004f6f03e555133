/*
 * Flies a spinning shot that ends at the first match localStep finds: a player, the level's edge,
 * then geometry. A single player is hurt and there is no blast. simulate adds no gravity, and
 * clientStep only updates the sprite.
 */
#include "shots/BusterShot.h"

#include "Resources.h"
#include "levels/CoglingLevel.h"
#include "physics/CollisionGrid.h"
#include "render/DrawableTiled.h"
#include "render/SpritesetTiled.h"

namespace CoglingGame {

namespace {
constexpr float Spin = 0.25f;
constexpr float RedPerDamage = 0.05f;
}  // namespace

BusterShot::BusterShot(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage,
                       glm::vec3 position, glm::vec3 velocity)
    : Shot(id, ownerId, local, level, Size, Size, damage, position, velocity, true) {}

void BusterShot::buildPresentation() {
    auto shot = std::make_unique<Kestrum::DrawableTiled>(ammo5Sheet, 1.0f, 1.0f, 0.0f, 0.0f, position().z);
    // White on the clients, which know no damage.
    const float fade = 1.0f - RedPerDamage * static_cast<float>(hitDamage());
    // Green and blue drop with damage, leaving red: damage 4 gives 1 - 0.05 * 4 = 0.8, and from 20
    // on nothing is left of them.
    shot->setColour(1.0f, fade, fade, 1.0f);
    shot->setPivot(shot->width() / 2.0f, shot->height() / 2.0f);
    // The move empties shot, so its colour and pivot are set beforehand.
    setSprite(std::move(shot));
}

void BusterShot::localStep(Kestrum::StateRecord&, glm::vec3& position, glm::vec3&) {
    if (isDead()) {
        return;
    }
    placeBox(position);
    const Kestrum::CollisionGrid::Hits players = gameLevel()->playerGrid()->query(collisionBox_);
    if (!players.empty()) {
        // The first one met, whatever its hit points: a dead one loses nothing.
        GameElement* first = elementOf(players[0]);
        // The shot is used up even when no element is found for the hit. Returning here also
        // spares the airship when the box touches a player and geometry at once.
        kill();
        if (first) {
            first->damage(hitDamage(), owner());
        }
        return;
    }
    if (!isInsideLevel(position)) {
        kill();
        return;
    }
    if (touchesGeometry()) {
        damageAirship();
        kill();
    }
}

void BusterShot::simulate(Kestrum::StateRecord&, glm::vec3& position, glm::vec3& velocity) {
    advance(position, velocity);
}

void BusterShot::clientStep(Kestrum::StateRecord&, glm::vec3& position, glm::vec3&) {
    placeSprite(position, false);
    if (sprite()) {
        sprite()->rotate(0.0f, 0.0f, Spin);
    }
}

}  // namespace CoglingGame
