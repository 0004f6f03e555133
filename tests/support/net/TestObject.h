#pragma once
// A replicated object of the test game. Players walk by their buttons
// (bit 0 left, bit 1 right) at 2/256 units per tick; everything moves by its
// velocity. Every slot counts its calls, and hooks let a test act inside a
// step (spawn, kill, transfer).

#include <cstdint>
#include <functional>
#include <vector>

#include "world/NetworkedObject.h"

namespace TestSupport {

class TestObject : public Kestrum::NetworkedObject {
public:
    static constexpr uint8_t PlayerType = 0;
    static constexpr uint8_t ThingType = 1;
    static constexpr uint8_t ShotType = 2;
    static constexpr float WalkSpeed = 2.0f / 256.0f;

    TestObject(uint32_t id, uint32_t owner, Kestrum::Level* level, bool local, bool playerControlled,
               uint8_t sendPeriod, uint8_t keyframePeriod, uint8_t state, glm::vec3 position, glm::vec3 velocity,
               uint8_t typeId);
    ~TestObject() override;

    // The replication settings of each type, the same on both sides.
    static TestObject* make(uint8_t typeId, uint32_t id, uint32_t owner, Kestrum::Level* level, bool local,
                            uint8_t state, glm::vec3 position, glm::vec3 velocity);
    static TestObject* player(uint32_t id, Kestrum::Level* level, bool local, glm::vec3 position);
    static TestObject* thing(uint32_t id, Kestrum::Level* level, bool local, glm::vec3 position,
                             glm::vec3 velocity);

    uint8_t typeId() const override { return typeId_; }
    bool isRelevantTo(Kestrum::NetworkedObject* player) override;
    void deathEffect() override { ++counts.deathEffects; }
    void onEnterLevel(Kestrum::Level*) override { ++counts.enters; }
    void onLeaveLevel(Kestrum::Level*) override { ++counts.leaves; }
    void onLevelChanged(Kestrum::Level*) override;
    void localStep(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) override;
    void serverStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override { ++counts.serverSteps; }
    void clientStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override { ++counts.clientSteps; }
    void serverLiveStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) override;

    struct Counts {
        int localSteps = 0;
        int simulates = 0;
        int serverSteps = 0;
        int clientSteps = 0;
        int liveSteps = 0;
        int deathEffects = 0;
        int enters = 0;
        int leaves = 0;
        int levelChanges = 0;
    } counts;
    // The buttons and aim x each simulate saw, in order, when traced.
    bool traceSimulations = false;
    std::vector<uint8_t> simulatedButtons;
    std::vector<float> simulatedAimX;

    std::function<void(TestObject&, Kestrum::StateRecord&)> onLocalStep;
    std::function<void(TestObject&)> onServerLiveStep;
    std::function<void(TestObject&)> onMoved;
    std::function<void(uint32_t id)> onDestroyed;
    bool relevant = true;

private:
    uint8_t typeId_;
};

}  // namespace TestSupport
