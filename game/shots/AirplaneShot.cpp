/*
 * Moves a gliding shot whose sink rate is limited by its own throw, and turns its sprite to the
 * flight direction.
 */
#include "shots/AirplaneShot.h"

#include <algorithm>
#include <cmath>

#include "Resources.h"
#include "render/DrawableSingle.h"
#include "render/Spriteset3D.h"

namespace CoglingGame {

namespace {
constexpr float Sink = 0.00025f;
constexpr float Pi = 3.14159265f;
}  // namespace

// A vertical speed of 0.01, up or down, gives a floor of -0.005. A level throw gets -0.00025, so
// it still sinks a little.
AirplaneShot::AirplaneShot(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage,
                           glm::vec3 position, glm::vec3 velocity)
    : PlayerShot(id, ownerId, local, level, Size, Size, damage, position, velocity, true),
      glideFloor_(-std::max(std::fabs(velocity.y) * 0.5f, Sink)) {}

void AirplaneShot::buildPresentation() {
    setSprite(std::make_unique<Kestrum::DrawableSingle>(ammo3Sheet, 0.0f, 0.0f, 0.0f));
}

void AirplaneShot::simulate(Kestrum::StateRecord&, glm::vec3& position, glm::vec3& velocity) {
    // A throw already steeper than its floor, such as -0.01 against -0.005, keeps its speed.
    if (advance(position, velocity) && velocity.y > glideFloor_) {
        velocity.y -= Sink;
    }
}

void AirplaneShot::clientStep(Kestrum::StateRecord&, glm::vec3& position, glm::vec3& velocity) {
    placeSprite(position, true);
    // Once: a plane thrown to the left faces left.
    if (sprite() && velocity.x < 0.0f && sprite()->rotationY() == 0.0f) {
        // The turn makes rotationY non-zero, so later steps skip it.
        sprite()->rotate(0.0f, Pi, 0.0f);
    }
}

}  // namespace CoglingGame
