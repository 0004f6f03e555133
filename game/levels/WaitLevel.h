#pragma once
// The lobby: a small closed room where every connected player waits between
// matches. The server starts a match from here once every player is ready,
// and moves players who join a running match into the fight at its next
// pause between waves.

#include <array>
#include <memory>
#include <vector>

#include "levels/CoglingLevel.h"
#include "levels/FightLevel.h"

namespace Kestrum {
class Drawable3D;
struct CollisionBox;
}  // namespace Kestrum

namespace CoglingGame {

class WaitLevel : public CoglingLevel {
public:
    explicit WaitLevel(bool headless);
    ~WaitLevel() override;

    glm::vec3 spawnPoint(int32_t spawnIndex) override;
    void serverUpdate() override;

    // A fresh arena for the fight level, drawn from the game's generator.
    void randomizeArena();
    // The draw alone, not yet applied: each ledge from the one before it.
    static ArenaLayout drawArenaLayout();
    // Queues every lobby player's move into the fight (once) and tells each
    // the current wave.
    void sendPlayersToFight();

private:
    void buildDecoration();
    // Connected players who said hello, and how many of them are ready.
    struct Readiness {
        int players = 0;
        int ready = 0;
    };
    static Readiness readiness();

    // Floor, left wall, right wall, ceiling.
    std::array<std::unique_ptr<Kestrum::CollisionBox>, 4> roomBoxes_;
    // Client: the room's fifteen decoration drawables, in the order made.
    std::vector<std::unique_ptr<Kestrum::Drawable3D>> decoration_;
};

}  // namespace CoglingGame
