#pragma once
// The one place that drops a pick-up of a given type id into a level
// (server): a fresh id, the spawning hop and the level's announcement. An
// enemy's drop table is a list of calls to it.

#include <cstdint>

#include <glm/vec3.hpp>

namespace Kestrum {
class Level;
}

namespace CoglingGame {

class PowerupSpawner {
public:
    // A type id that names no pick-up spawns nothing.
    static void spawn(Kestrum::Level& level, uint8_t typeId, glm::vec3 position);
};

}  // namespace CoglingGame
