#pragma once
// Base of everything that exists on the server and is mirrored on the
// clients. It carries the network id, the motion, the current record its
// movement code reads, the records that arrived from the network, its last 60
// recorded states (in a client; a server keeps only their head) and the
// one-tick flags that tell its level when and how to
// send it. Which program produces its records (local authority) decides its
// role; the game's classes fill the step operations.

#include <cstddef>
#include <cstdint>
#include <deque>

#include <glm/vec3.hpp>

#include "net/LevelTransfer.h"
#include "world/StateHistory.h"
#include "world/StateRecord.h"

typedef struct _ENetPeer ENetPeer;

namespace Kestrum {

class Level;
struct ObjectRemove;

class NetworkedObject {
public:
    // An object with local authority gets a valid record; in a client it is
    // the local player and therefore player-controlled too.
    NetworkedObject(uint32_t id, uint32_t owner, Level* level, bool localAuthority, bool playerControlled,
                    uint8_t sendPeriod, uint8_t keyframePeriod, uint8_t state, glm::vec3 position,
                    glm::vec3 velocity);
    virtual ~NetworkedObject();
    NetworkedObject(const NetworkedObject&) = delete;
    NetworkedObject& operator=(const NetworkedObject&) = delete;

    // --- What the game's classes fill ---------------------------------------
    // Whether a dirty object's state goes to the peer of that player.
    virtual bool isRelevantTo(NetworkedObject* /*player*/) { return true; }
    // Client only: played on kill and on the server's removal.
    virtual void deathEffect() {}
    virtual uint8_t typeId() const = 0;
    virtual void onEnterLevel(Level* /*level*/) {}
    virtual void onLeaveLevel(Level* /*level*/) {}
    // Produces this tick's record where the object has local authority.
    virtual void localStep(StateRecord& record, glm::vec3& position, glm::vec3& velocity) = 0;
    // One tick of motion: both sides, and every replayed tick.
    virtual void simulate(StateRecord& record, glm::vec3& position, glm::vec3& velocity) = 0;
    virtual void serverStep(StateRecord& record, glm::vec3& position, glm::vec3& velocity) = 0;
    virtual void clientStep(StateRecord& record, glm::vec3& position, glm::vec3& velocity) = 0;
    // Server, while neither dead nor about to change levels.
    virtual void serverLiveStep(StateRecord& record, glm::vec3& position, glm::vec3& velocity) = 0;
    virtual void onLevelChanged(Level* /*previous*/) {}

    // The step operations on the object's own record, position and velocity.
    void runLocalStep() { localStep(record_, position_, velocity_); }
    void runSimulate() { simulate(record_, position_, velocity_); }
    void runServerStep() { serverStep(record_, position_, velocity_); }
    void runClientStep() { clientStep(record_, position_, velocity_); }
    void runServerLiveStep() { serverLiveStep(record_, position_, velocity_); }

    // --- Life --------------------------------------------------------------
    // Idempotent: queues the removal at the end of the tick.
    void kill();
    // Client: the position of the server's removal, and the death effect.
    void finalMove(const ObjectRemove& message);
    void addImpulse(const glm::vec3& impulse);
    // Ids below the peer count stay free for the players.
    static uint32_t nextId();
    // At most one transfer until it is carried out; later calls are dropped.
    void queueLevelTransfer(int32_t levelId, const LevelLayout& layout);
    void moveToLevel(Level* level, int32_t spawnIndex);
    void clearSendFlags();

    // --- Messages ----------------------------------------------------------
    void sendCreate(ENetPeer* peer);
    void sendState(ENetPeer* peer);
    void sendMove(ENetPeer* peer);
    // Client: the local player's input to the server.
    static void sendLocalInput(ENetPeer* serverPeer);
    // False when the message was malformed and dropped.
    bool receiveInput(const uint8_t* data, size_t length);
    bool receiveState(const uint8_t* data, size_t length);

    // --- Prediction --------------------------------------------------------
    void recordState();
    void applyQueuedState();
    void popQueuedInput();
    void reconcile(uint8_t seq, uint32_t head, const glm::vec3& position, const glm::vec3& velocity);

    // --- Accessors ---------------------------------------------------------
    uint32_t id() const { return id_; }
    uint32_t owner() const { return owner_; }
    Level* level() const { return level_; }
    glm::vec3 position() const { return position_; }
    glm::vec3 velocity() const { return velocity_; }
    void setPosition(const glm::vec3& position) { position_ = position; }
    void setVelocity(const glm::vec3& velocity) { velocity_ = velocity; }
    StateRecord& currentRecord() { return record_; }
    const StateRecord& lastRecord() const { return lastRecord_; }
    const StateRecord& previousRecord() const { return previousRecord_; }
    const StateHistory& history() const { return history_; }
    size_t inputQueueSize() const { return inputQueue_.size(); }
    // Server: forgets the n oldest queued records.
    void dropOldestInputs(size_t n);
    const std::deque<StateRecord>& inputQueue() const { return inputQueue_; }
    bool recordValid() const { return record_.valid != 0; }
    bool isDead() const { return dead_; }
    bool isNew() const { return isNew_; }
    bool isDirty() const { return dirty_; }
    bool hasInputChanged() const { return inputChanged_; }
    bool isForcedFull() const { return forcedFull_; }
    bool hasLocalAuthority() const { return localAuthority_; }
    bool isPlayerControlled() const { return playerControlled_; }
    bool isTransferQueued() const { return transferQueued_; }
    bool isDeathEffectEnabled() const { return deathEffectEnabled_; }
    bool isCorrectionPending() const { return correctionPending_; }
    uint8_t sendPeriod() const { return sendPeriod_; }
    uint8_t keyframePeriod() const { return keyframePeriod_; }
    uint8_t ticksSinceSend() const { return ticksSinceSend_; }
    uint8_t keyframeCounter() const { return keyframeCounter_; }
    uint8_t lastInputSeq() const { return lastInputSeq_; }
    bool sendDue() const { return ticksSinceSend_ >= sendPeriod_; }
    bool waitExpired() const { return ticksSinceSend_ >= sendPeriod_ + WaitTicks; }
    // A player without local authority and without a fresh record, still
    // within its grace ticks: neither moved (server) nor recorded.
    bool isWaitingForInput() const {
        return !localAuthority_ && playerControlled_ && !recordValid() && !waitExpired();
    }

    void markNew() { isNew_ = true; }
    void markDirty() { dirty_ = true; }
    void markInputChanged() { inputChanged_ = true; }
    void disableDeathEffect() { deathEffectEnabled_ = false; }
    void resetSendTimer() { ticksSinceSend_ = 0; }
    void advanceCounters();
    void clearNewAndForced();
    // A transfer that could not be carried out.
    void cancelTransfer() { transferQueued_ = false; }

    static glm::vec3 localPlayerVelocity();

private:
    // Ticks a player waits for its next input beyond its send period.
    static constexpr uint8_t WaitTicks = 6;

    void queueRecord(const StateRecord& record);

    uint32_t id_;
    uint32_t owner_;
    bool inputChanged_ = false;
    bool dirty_ = false;
    bool forcedFull_ = false;
    bool correctionPending_ = false;
    uint8_t lastInputSeq_ = 0;
    uint8_t ticksSinceSend_ = 0;
    uint8_t sendPeriod_;
    uint8_t keyframeCounter_ = 0;
    uint8_t keyframePeriod_;
    bool playerControlled_;
    bool localAuthority_;
    bool dead_ = false;
    bool deathEffectEnabled_ = true;
    bool isNew_ = true;
    bool transferQueued_ = false;
    // The role of the program, fixed when the object is made.
    const bool server_;
    // What every step touches lies together; the history ring comes last.
    glm::vec3 position_;
    glm::vec3 velocity_;
    Level* level_;
    StateRecord record_;
    StateRecord lastRecord_;
    StateRecord previousRecord_;
    std::deque<StateRecord> inputQueue_;
    StateHistory history_;
};

}  // namespace Kestrum
