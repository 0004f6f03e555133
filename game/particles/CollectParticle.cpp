/*
 * Builds a small blue square with a random velocity, then moves it on each update and grows and
 * fades it on every second one. The particle ends itself once alpha_ has run down to 0 or less.
 */
#include "particles/CollectParticle.h"

#include "core/Random.h"
#include "render/DrawableFilled.h"

namespace CoglingGame {

namespace {

constexpr float Side = 0.01f;
// Outside the square: the growth also carries it away from the pivot.
constexpr float Pivot = 0.05f;
constexpr float DepthOffset = 255.0f;
constexpr uint8_t TicksPerFade = 2;
constexpr float Growth = 1.025f;
constexpr float Fade = 0.05f;
constexpr float SpeedDivisor = 30.0f;

// -0.5 to 0.5.
float centredDraw() {
    return static_cast<float>(Kestrum::rand15()) / static_cast<float>(Kestrum::Rand15Max) - 0.5f;
}

}  // namespace

CollectParticle::CollectParticle(Kestrum::Level* level, glm::vec3 position) : Particle(level) {
    const float r1 = centredDraw();
    const float r2 = centredDraw();
    // Each draw lies within 0.5 of zero, so a step is at most 0.5 / 30, about 0.017, along either
    // axis.
    velocityX_ = r2 / SpeedDivisor;
    velocityY_ = r1 / SpeedDivisor;
    const float x = position.x;
    const float y = position.y;
    shape_ = std::make_unique<Kestrum::DrawableFilled>(
        Kestrum::DrawableFilled::Points{x, y, x + Side, y, x + Side, y + Side, x, y + Side}, position.z);
    shape_->setColour(0.4f, 0.4f, 1.0f, 1.0f);
    shape_->setPivot(Pivot, Pivot);
    shape_->setDepthOffset(DepthOffset);
}

CollectParticle::~CollectParticle() = default;

void CollectParticle::update() {
    if (++tickCount_ == TicksPerFade) {
        shape_->scale(Growth, Growth);
        alpha_ -= Fade;
        const float* rgb = shape_->cornerColour(0);
        // The colour is read back from the shape and only the opacity changes; the first fade
        // takes alpha_ from 0.75 to 0.70.
        shape_->setColour(rgb[0], rgb[1], rgb[2], alpha_);
        tickCount_ = 0;
    }
    shape_->moveX(velocityX_);
    shape_->moveY(velocityY_);
    if (alpha_ <= 0.0f) {
        kill();
    }
}

Kestrum::Drawable3D* CollectParticle::drawable() {
    return shape_.get();
}

}  // namespace CoglingGame
