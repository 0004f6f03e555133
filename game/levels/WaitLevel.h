#pragma once
// The lobby: a small closed room where every connected player waits between
// matches. The server starts a match from here once every connected player
// is ready.

#include <array>
#include <memory>

#include "levels/CoglingLevel.h"

namespace Kestrum {
struct CollisionBox;
}

namespace CoglingGame {

class WaitLevel : public CoglingLevel {
public:
    explicit WaitLevel(bool headless);
    ~WaitLevel() override;

    glm::vec3 spawnPoint(int32_t spawnIndex) override;

private:
    // Floor, left wall, right wall, ceiling.
    std::array<std::unique_ptr<Kestrum::CollisionBox>, 4> roomBoxes_;
};

}  // namespace CoglingGame
