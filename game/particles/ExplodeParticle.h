#pragma once
// The red flash of an explosion: a square that grows and fades away in 40
// ticks, with or without its bang. Client only.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "world/Particle.h"

namespace Kestrum {
class DrawableFilled;
class SoundBuffer;
class SoundSource;
}  // namespace Kestrum

namespace CoglingGame {

class ExplodeParticle : public Kestrum::Particle {
public:
    // Without sound it has no source at all.
    ExplodeParticle(Kestrum::Level* level, glm::vec3 position, bool withSound, Kestrum::SoundBuffer* sound);
    ~ExplodeParticle() override;

    void update() override;
    Kestrum::Drawable3D* drawable() override;

    Kestrum::DrawableFilled* shape() const { return shape_.get(); }
    Kestrum::SoundSource* source() const { return source_.get(); }
    float alpha() const { return alpha_; }
    bool withSound() const { return withSound_; }

private:
    std::unique_ptr<Kestrum::DrawableFilled> shape_;
    uint8_t tickCount_ = 0;
    float alpha_ = 1.0f;
    std::unique_ptr<Kestrum::SoundSource> source_;
    bool withSound_;
};

}  // namespace CoglingGame
