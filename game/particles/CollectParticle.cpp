#include "particles/CollectParticle.h"

#include "core/Random.h"
#include "particles/FadingSquare.h"
#include "render/DrawableFilled.h"

namespace CoglingGame {

namespace {

// The pivot lies outside the square: the growth also carries it away.
constexpr SquareLook Look{0.01f, 0.4f, 0.4f, 1.0f, 0.05f};
constexpr float Growth = 1.025f;
constexpr float SpeedDivisor = 30.0f;

// -0.5 to 0.5.
float centredDraw() {
    return static_cast<float>(Kestrum::rand15()) / static_cast<float>(Kestrum::Rand15Max) - 0.5f;
}

}  // namespace

CollectParticle::CollectParticle(Kestrum::Level* level, glm::vec3 position)
    : Particle(level), shape_(makeFadingSquare(position, Look)) {
    const float r1 = centredDraw();
    const float r2 = centredDraw();
    velocityX_ = r2 / SpeedDivisor;
    velocityY_ = r1 / SpeedDivisor;
}

CollectParticle::~CollectParticle() = default;

void CollectParticle::update() {
    fadeStep(*shape_, tickCount_, alpha_, Growth);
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
