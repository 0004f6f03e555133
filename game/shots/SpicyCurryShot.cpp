/*
 * Adds a countdown to the player shot: each live localStep spends one tick of lifetime_, then runs
 * the inherited hit test.
 */
#include "shots/SpicyCurryShot.h"

#include "Resources.h"
#include "render/DrawableSingle.h"
#include "render/Spriteset3D.h"

namespace CoglingGame {

// The false leaves out the hit particle at the end.
SpicyCurryShot::SpicyCurryShot(uint32_t id, uint32_t ownerId, bool local, Kestrum::Level* level, uint8_t damage,
                               glm::vec3 position, glm::vec3 velocity, int32_t lifetime)
    : PlayerShot(id, ownerId, local, level, Size, Size, damage, position, velocity, false), lifetime_(lifetime) {}

void SpicyCurryShot::buildPresentation() {
    setSprite(std::make_unique<Kestrum::DrawableSingle>(ammo6Sheet, 0.0f, 0.0f, position().z));
}

void SpicyCurryShot::localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) {
    if (isDead()) {
        return;
    }
    // Burnt out before it moves in its last tick.
    if (lifetime_ <= 1) {
        lifetime_ = 0;
        kill();
        return;
    }
    // A lifetime of 3 gives two hit tests and ends on the third step; 1 or less ends on the first.
    --lifetime_;
    PlayerShot::localStep(record, position, velocity);
}

}  // namespace CoglingGame
