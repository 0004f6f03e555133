#pragma once
// Base of the client-only visual effects a level holds: stepped once per
// client tick, owned by the level once added, deleted at the end of the tick
// in which it was killed.

namespace Kestrum {

class Drawable3D;
class Level;

class Particle {
public:
    explicit Particle(Level* level) : level_(level) {}
    virtual ~Particle() = default;
    Particle(const Particle&) = delete;
    Particle& operator=(const Particle&) = delete;

    // One client tick of the effect.
    virtual void update() = 0;
    // What shows the effect on the level's stage.
    virtual Drawable3D* drawable() = 0;

    // Idempotent: queues the deletion at the end of the tick.
    void kill();
    bool isDead() const { return dead_; }
    Level* level() const { return level_; }

private:
    Level* level_;
    bool dead_ = false;
};

}  // namespace Kestrum
