/*
 * Makes one white rectangle and moves it by speed_ on each update until its position lies outside
 * the stage or level. draw picks size, place and speed with the random generator and hands them to
 * the constructor, which builds the shape. The order of the draws matters: another order gives
 * other clouds from the same generator sequence.
 */
#include "particles/CloudParticle.h"

#include <algorithm>

#include "core/Random.h"
#include "render/DrawableFilled.h"
#include "render/Stage.h"
#include "world/Level.h"

namespace CoglingGame {

namespace {

constexpr int HeightDivisors = 4;
constexpr float HighCloud = 4.75f;
constexpr float VeryHighCloud = 5.75f;
constexpr float NearCloud = -2.0f;

float cloudHeight(float size) {
    // One draw in four gives 0, which would make the cloud infinitely tall:
    // such a cloud is square, like a divisor of 1.
    const int divisor = Kestrum::rand15() % HeightDivisors;
    return size / static_cast<float>(divisor == 0 ? 1 : divisor);
}

}  // namespace

CloudParticle::CloudParticle(Kestrum::Level* level, const glm::vec3& position, float size, float speed)
    : Particle(level), speed_(speed) {
    const float x = std::max(position.x, 0.0f);
    const float y = std::max(position.y, 0.0f);
    const float h = cloudHeight(size);
    shape_ = std::make_unique<Kestrum::DrawableFilled>(
        Kestrum::DrawableFilled::Points{x, y, x + size, y, x + size, y + h, x, y + h}, position.z);
    shape_->setColour(1.0f, 1.0f, 1.0f, 1.0f);
}

CloudParticle::~CloudParticle() = default;

std::unique_ptr<CloudParticle> CloudParticle::draw(Kestrum::Level* level, float baseSize, const Drift& drift,
                                                   std::optional<float> spreadFrom) {
    using Kestrum::rand15;
    float size = baseSize + static_cast<float>(rand15() % 20) / 256.0f;
    const float x = spreadFrom ? *spreadFrom + static_cast<float>(rand15() % 1000) / 256.0f : level->width() - size;
    // At least one step, since a remainder by zero is undefined. A depth of 4 gives 768 steps, so
    // z runs from -1 down to just above -4.
    const int depthSteps = std::max(1, static_cast<int>((level->depth() - 1.0f) * 256.0f));
    const float z = -(1.0f + static_cast<float>(rand15() % depthSteps) / 256.0f);
    const int heightSteps = std::max(1, static_cast<int>((level->height() - size) * 256.0f));
    float y = static_cast<float>(rand15() % heightSteps) / 256.0f;
    float speed = drift.usual;
    if (y > HighCloud) {
        size -= 1.0f;
        // z is at most -1, so this lowers the cloud: y 6 and z -2 give 4 and the usual speed,
        // while y 7.5 and z -1.5 give 6, above VeryHighCloud, and the high speed.
        y += z;
        if (y > VeryHighCloud) {
            speed = drift.high;
        }
    } else if (z > NearCloud) {
        speed = drift.nearLow;
    } else {
        // The sum can fall below 0; the constructor then raises it to 0.
        y += z;
    }
    return std::make_unique<CloudParticle>(level, glm::vec3(x, y, z), size, speed);
}

void CloudParticle::update() {
    const float x = shape_->x();
    const float y = shape_->y();
    const float z = shape_->z();
    shape_->setX(x + speed_);
    const Kestrum::Stage* stage = level()->stage();
    const float width = stage ? stage->width() : level()->width();
    const float height = stage ? stage->height() : level()->height();
    // Judged where it stood before this step.
    if (x < 0.0f || x > width || y < 0.0f || y > height || z > 0.0f) {
        kill();
    }
}

Kestrum::Drawable3D* CloudParticle::drawable() {
    return shape_.get();
}

}  // namespace CoglingGame
