/*
 * Marks an effect dead once and queues its removal with the level.
 */
#include "world/Particle.h"

#include "world/Level.h"

namespace Kestrum {

void Particle::kill() {
    if (dead_) {
        return;
    }
    dead_ = true;
    level_->removeParticleLater(this);
}

}  // namespace Kestrum
