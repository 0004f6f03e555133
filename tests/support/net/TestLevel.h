#pragma once
// A level of the test game: fixed extents, one spawn point, and counts of
// what the framework called on it.

#include <glm/vec3.hpp>

#include "world/Level.h"

namespace TestSupport {

class TestLevel : public Kestrum::Level {
public:
    TestLevel(uint32_t id, bool headless) : Level(id, headless, 10.0f, 5.0f, 2.0f) {}

    glm::vec3 spawnPoint(int32_t spawnIndex) override;
    void activate() override { ++activations; }
    void deactivate() override { ++deactivations; }
    void onPeerAdded(ENetPeer*) override { ++peersAdded; }
    void onPeerRemoved(ENetPeer*) override { ++peersRemoved; }
    void serverUpdate() override { ++serverUpdates; }
    void clientUpdate() override { ++clientUpdates; }

    glm::vec3 spawn{1.0f, 1.0f, -1.0f};
    int activations = 0;
    int deactivations = 0;
    int peersAdded = 0;
    int peersRemoved = 0;
    int serverUpdates = 0;
    int clientUpdates = 0;
    int lastSpawnIndex = -1;
};

}  // namespace TestSupport
