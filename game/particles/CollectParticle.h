#pragma once
// One blue spark of a collected pick-up: a small square that flies off,
// grows and fades away in 30 ticks. Client only.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "world/Particle.h"

namespace Kestrum {
class DrawableFilled;
}

namespace CoglingGame {

class CollectParticle : public Kestrum::Particle {
public:
    // Two draws of the game's generator give its direction.
    CollectParticle(Kestrum::Level* level, glm::vec3 position);
    ~CollectParticle() override;

    void update() override;
    Kestrum::Drawable3D* drawable() override;

    Kestrum::DrawableFilled* shape() const { return shape_.get(); }
    float alpha() const { return alpha_; }
    float velocityX() const { return velocityX_; }
    float velocityY() const { return velocityY_; }

private:
    std::unique_ptr<Kestrum::DrawableFilled> shape_;
    uint8_t tickCount_ = 0;
    float alpha_ = 0.75f;
    float velocityX_;
    float velocityY_;
};

}  // namespace CoglingGame
