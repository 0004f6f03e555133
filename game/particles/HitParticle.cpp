/*
 * Shows the columns of ammo0Sheet one after another, centred on the given position, while
 * missSound plays there. update moves on one column every second call and ends the particle after
 * the last; ammo0Sheet must be set before construction, since it is read at once.
 */
#include "particles/HitParticle.h"

#include <algorithm>

#include "Resources.h"
#include "audio/SoundSource.h"
#include "render/DrawableSingle.h"
#include "render/Spriteset3D.h"

namespace CoglingGame {

namespace {
constexpr uint8_t TicksPerFrame = 2;
constexpr float DepthOffset = 255.0f;
}  // namespace

HitParticle::HitParticle(Kestrum::Level* level, glm::vec3 position) : Particle(level) {
    const float frameWidth = ammo0Sheet->worldWidth() / static_cast<float>(ammo0Sheet->columns());
    const float frameHeight = ammo0Sheet->worldHeight() / static_cast<float>(ammo0Sheet->rows());
    sprite_ = std::make_unique<Kestrum::DrawableSingle>(ammo0Sheet, position.x - frameWidth / 2.0f,
                                                        position.y - frameHeight / 2.0f, position.z);
    sprite_->setColumn(0);
    sprite_->setDepthOffset(DepthOffset);
    source_ = std::make_unique<Kestrum::SoundSource>(position.x, position.y, position.z);
    source_->play(missSound);
    source_->setPosition(position.x, position.y, position.z);
}

HitParticle::~HitParticle() {
    source_->stop();
}

void HitParticle::update() {
    if (++tickCount_ == TicksPerFrame) {
        const int32_t last = sprite_->spriteset()->columns() - 1;
        sprite_->setColumn(std::min(sprite_->column() + 1, last));
        tickCount_ = 0;
        // Returning here lets a newly shown last column stay until the next update. With four
        // columns, updates 2, 4 and 6 advance the frame and update 7 ends the particle.
        return;
    }
    if (sprite_->column() == sprite_->spriteset()->columns() - 1) {
        kill();
    }
}

Kestrum::Drawable3D* HitParticle::drawable() {
    return sprite_.get();
}

}  // namespace CoglingGame
