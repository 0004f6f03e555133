#include "particles/ExplodeParticle.h"

#include "audio/SoundSource.h"
#include "particles/FadingSquare.h"
#include "render/DrawableFilled.h"

namespace CoglingGame {

namespace {
// Pivoted on its centre.
constexpr SquareLook Look{0.1f, 1.0f, 0.1f, 0.1f, 0.05f};
constexpr float Growth = 1.1f;
}  // namespace

ExplodeParticle::ExplodeParticle(Kestrum::Level* level, glm::vec3 position, bool withSound,
                                 Kestrum::SoundBuffer* sound)
    : Particle(level), shape_(makeFadingSquare(position, Look)), withSound_(withSound) {
    if (withSound_) {
        source_ = std::make_unique<Kestrum::SoundSource>(shape_->x(), shape_->y(), shape_->z());
        source_->play(sound);
        source_->setPosition(position.x, position.y, position.z);
    }
}

ExplodeParticle::~ExplodeParticle() {
    if (source_) {
        source_->stop();
    }
}

void ExplodeParticle::update() {
    fadeStep(*shape_, tickCount_, alpha_, Growth);
    if (alpha_ <= 0.0f) {
        kill();
    }
}

Kestrum::Drawable3D* ExplodeParticle::drawable() {
    return shape_.get();
}

}  // namespace CoglingGame
