/*
 * Gives the same spawn point for any index and remembers the index.
 */
#include "support/net/TestLevel.h"

namespace TestSupport {

glm::vec3 TestLevel::spawnPoint(int32_t spawnIndex) {
    lastSpawnIndex = spawnIndex;
    return spawn;
}

}  // namespace TestSupport
