/*
 * Shows a red square that stays in place, grows and fades on every second update, and ends itself
 * when alpha_ reaches 0 or less. If asked for sound, it also owns a source placed at the spot,
 * which lives as long as the particle.
 */
#include "particles/ExplodeParticle.h"

#include "audio/SoundSource.h"
#include "render/DrawableFilled.h"

namespace CoglingGame {

namespace {

constexpr float Side = 0.1f;
// The square's centre.
constexpr float Pivot = 0.05f;
constexpr float DepthOffset = 255.0f;
constexpr uint8_t TicksPerFade = 2;
constexpr float Growth = 1.1f;
constexpr float Fade = 0.05f;

}  // namespace

ExplodeParticle::ExplodeParticle(Kestrum::Level* level, glm::vec3 position, bool withSound,
                                 Kestrum::SoundBuffer* sound)
    : Particle(level), withSound_(withSound) {
    const float x = position.x;
    const float y = position.y;
    shape_ = std::make_unique<Kestrum::DrawableFilled>(
        Kestrum::DrawableFilled::Points{x, y, x + Side, y, x + Side, y + Side, x, y + Side}, position.z);
    shape_->setColour(1.0f, 0.1f, 0.1f, 1.0f);
    shape_->setPivot(Pivot, Pivot);
    shape_->setDepthOffset(DepthOffset);
    if (withSound_) {
        source_ = std::make_unique<Kestrum::SoundSource>(shape_->x(), shape_->y(), shape_->z());
        source_->play(sound);
        source_->setPosition(position.x, position.y, position.z);
    }
}

ExplodeParticle::~ExplodeParticle() {
    // A silent particle has no source; otherwise the sound ends with the particle.
    if (source_) {
        source_->stop();
    }
}

void ExplodeParticle::update() {
    if (++tickCount_ == TicksPerFade) {
        shape_->scale(Growth, Growth);
        alpha_ -= Fade;
        const float* rgb = shape_->cornerColour(0);
        shape_->setColour(rgb[0], rgb[1], rgb[2], alpha_);
        tickCount_ = 0;
    }
    if (alpha_ <= 0.0f) {
        kill();
    }
}

Kestrum::Drawable3D* ExplodeParticle::drawable() {
    return shape_.get();
}

}  // namespace CoglingGame
