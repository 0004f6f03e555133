#pragma once
// The mark a shot leaves where it ends: four frames of the hit sheet, two
// ticks each, with the miss sound playing at the spot. Client only.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "world/Particle.h"

namespace Kestrum {
class DrawableSingle;
class SoundSource;
}  // namespace Kestrum

namespace CoglingGame {

class HitParticle : public Kestrum::Particle {
public:
    HitParticle(Kestrum::Level* level, glm::vec3 position);
    ~HitParticle() override;

    void update() override;
    Kestrum::Drawable3D* drawable() override;

    Kestrum::DrawableSingle* sprite() const { return sprite_.get(); }
    Kestrum::SoundSource* source() const { return source_.get(); }

private:
    std::unique_ptr<Kestrum::DrawableSingle> sprite_;
    uint8_t tickCount_ = 0;
    std::unique_ptr<Kestrum::SoundSource> source_;
};

}  // namespace CoglingGame
