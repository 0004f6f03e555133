#pragma once
// A white rectangle drifting sideways through the sky of the connect screen
// and the fight level; it dies once it has left the level's extent.

#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "world/Particle.h"

namespace Kestrum {
class DrawableFilled;
}

namespace CoglingGame {

class CloudParticle : public Kestrum::Particle {
public:
    // The x step per tick of a drawn cloud: as drawn, for one that ends up
    // high in the sky, and for a low one near the front.
    struct Drift {
        float usual;
        float high;
        float nearLow;
    };

    // A negative x or y starts at 0; the height is size over a drawn divisor.
    CloudParticle(Kestrum::Level* level, const glm::vec3& position, float size, float speed);
    ~CloudParticle() override;

    // A cloud drawn from the game's generator for level: size baseSize plus
    // up to 19/256; its left edge drawn from spreadFrom (up to 999/256 right
    // of it) when given, else at the level's right edge less the size; then
    // the depth and the height, in that order of draws.
    static std::unique_ptr<CloudParticle> draw(Kestrum::Level* level, float baseSize, const Drift& drift,
                                               std::optional<float> spreadFrom = std::nullopt);

    void update() override;
    Kestrum::Drawable3D* drawable() override;

    float speed() const { return speed_; }

private:
    std::unique_ptr<Kestrum::DrawableFilled> shape_;
    float speed_;
};

}  // namespace CoglingGame
