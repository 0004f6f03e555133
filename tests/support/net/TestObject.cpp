/*
 * Implements an object whose motion is simple enough to predict by hand. make() picks the
 * replication settings from the type, and player() and thing() are shortcuts to it with owner 0
 * and state 0. The step overrides count the call first and then run the test's hook, if one is
 * set, so a hook sees the count with its own call included.
 */
#include "support/net/TestObject.h"

#include "core/Bits.h"

namespace TestSupport {

namespace {

constexpr uint8_t PlayerSendPeriod = 2;
constexpr uint8_t PlayerKeyframePeriod = 30;
constexpr uint8_t ThingSendPeriod = 40;
constexpr uint8_t ShotSendPeriod = 255;

}  // namespace

TestObject::TestObject(uint32_t id, uint32_t owner, Kestrum::Level* level, bool local, bool playerControlled,
                       uint8_t sendPeriod, uint8_t keyframePeriod, uint8_t state, glm::vec3 position,
                       glm::vec3 velocity, uint8_t typeId)
    : NetworkedObject(id, owner, level, local, playerControlled, sendPeriod, keyframePeriod, state, position,
                      velocity),
      typeId_(typeId) {}

TestObject::~TestObject() {
    if (onDestroyed) {
        // The base class is still intact while this body runs, so id() is valid here.
        onDestroyed(id());
    }
}

TestObject* TestObject::make(uint8_t typeId, uint32_t id, uint32_t owner, Kestrum::Level* level, bool local,
                             uint8_t state, glm::vec3 position, glm::vec3 velocity) {
    switch (typeId) {
    case PlayerType:
        // Players are the only type that is player controlled and has a keyframe period other than
        // 0.
        return new TestObject(id, owner, level, local, true, PlayerSendPeriod, PlayerKeyframePeriod, state,
                              position, velocity, typeId);
    case ShotType:
        return new TestObject(id, owner, level, local, false, ShotSendPeriod, 0, state, position, velocity, typeId);
    // An unknown type gets the settings of a thing but keeps its own type id.
    default:
        return new TestObject(id, owner, level, local, false, ThingSendPeriod, 0, state, position, velocity, typeId);
    }
}

TestObject* TestObject::player(uint32_t id, Kestrum::Level* level, bool local, glm::vec3 position) {
    return make(PlayerType, id, 0, level, local, 0, position, glm::vec3(0.0f));
}

TestObject* TestObject::thing(uint32_t id, Kestrum::Level* level, bool local, glm::vec3 position,
                              glm::vec3 velocity) {
    return make(ThingType, id, 0, level, local, 0, position, velocity);
}

bool TestObject::isRelevantTo(Kestrum::NetworkedObject*) {
    // One flag answers for every player, so a test cannot make the object relevant to some and not
    // to others.
    return relevant;
}

void TestObject::localStep(Kestrum::StateRecord& record, glm::vec3&, glm::vec3&) {
    ++counts.localSteps;
    if (onLocalStep) {
        onLocalStep(*this, record);
    }
}

void TestObject::simulate(Kestrum::StateRecord& record, glm::vec3& position, glm::vec3& velocity) {
    ++counts.simulates;
    // Traced before the move, these are the inputs this step works from.
    if (traceSimulations) {
        simulatedButtons.push_back(record.state);
        simulatedAimX.push_back(record.aimX);
    }
    if (isPlayerControlled()) {
        const float right = Kestrum::testBit(record.state, 1) ? WalkSpeed : 0.0f;
        const float left = Kestrum::testBit(record.state, 0) ? WalkSpeed : 0.0f;
        // State 2 (right) gives 2/256 = 0.0078125, state 1 gives the negative, and 3 or 0 gives 0,
        // so a player stops in the tick its buttons are released. The y and z velocity are kept.
        velocity.x = right - left;
    }
    // Velocity is in units per tick, with no time factor: 128 ticks of walking right move a player
    // by 1 unit.
    position += velocity;
}

void TestObject::onLevelChanged(Kestrum::Level*) {
    ++counts.levelChanges;
    if (onMoved) {
        onMoved(*this);
    }
}

void TestObject::serverLiveStep(Kestrum::StateRecord&, glm::vec3&, glm::vec3&) {
    ++counts.liveSteps;
    if (onServerLiveStep) {
        onServerLiveStep(*this);
    }
}

}  // namespace TestSupport
