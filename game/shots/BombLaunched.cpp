#include "shots/BombLaunched.h"

#include <cmath>

#include "render/Drawable3D.h"
#include "shots/Bomb.h"

namespace CoglingGame {

namespace {
constexpr float PlayPlane = -1.0f;
constexpr float DepthOffset = 1.0f;
constexpr float Spin = 0.1f;
}  // namespace

BombLaunched::BombLaunched(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage,
                           glm::vec3 position, glm::vec3 velocity)
    : Shot(id, ownerId, local, level, Size, Size, damage, position, velocity, true) {}

void BombLaunched::buildPresentation() {
    setSprite(Bomb::makeSprite(position(), DepthOffset));
}

void BombLaunched::localStep(Kestrum::StateRecord&, glm::vec3& position, glm::vec3& velocity) {
    if (isDead()) {
        return;
    }
    // Gone without a burst: off the level, not flying towards the plane, or
    // in front of it (also when any of it is not finite).
    if (!isInsideLevel(position) || !(velocity.z > 0.0f) || !(position.z <= 0.0f)) {
        kill();
        return;
    }
    if (position.z < PlayPlane) {
        return;
    }
    placeBox(position);
    collisionBox_.z = PlayPlane;
    blast(position);
    damageAirshipOnGeometry();
    kill();
}

void BombLaunched::simulate(Kestrum::StateRecord&, glm::vec3& position, glm::vec3& velocity) {
    advance(position, velocity);
}

void BombLaunched::clientStep(Kestrum::StateRecord&, glm::vec3& position, glm::vec3&) {
    Kestrum::Drawable3D* bomb = sprite();
    if (!bomb) {
        return;
    }
    placeSprite(position, true);
    bomb->rotate(0.0f, 0.0f, Spin);
    // Darker the further it is from the play plane.
    const float e = std::fabs(position.z - PlayPlane);
    bomb->setColour(1.0f - e, 1.0f - e, 1.0f - e / 2.0f, 1.0f);
}

}  // namespace CoglingGame
