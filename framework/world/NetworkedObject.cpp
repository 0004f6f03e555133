/*
 * Turns network messages into queued records, feeds them into the step code and keeps what each
 * tick produced. On a server receiveInput fills the queue and popQueuedInput empties it; in a
 * client receiveState either checks the local player's prediction and replays it through
 * reconcile, or queues records for applyQueuedState. The steps work on record_, recordState copies
 * it to lastRecord_, and the send methods transmit that copy along with parts of previousRecord_,
 * which lets a receiver fill in a lost message. So recordState belongs after the steps and before
 * sending, and clearSendFlags after the last peer was served.
 */
#include "world/NetworkedObject.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstddef>

#include "core/Bits.h"
#include "net/Channels.h"
#include "net/NetworkedGame.h"
#include "net/ObjectMessages.h"
#include "net/PacketWriter.h"
#include "net/PlayerInput.h"
#include "net/StateMessages.h"
#include "world/Level.h"

namespace Kestrum {

namespace {

// A server disconnects a player 16 records behind at the end of the tick;
// within one tick a client could still send any number, so the queue stops
// growing well beyond that.
constexpr size_t MaxQueuedRecords = 32;

// The sequence number sendPeriod input steps before seq.
uint8_t precedingSeq(uint8_t seq, uint8_t sendPeriod) {
    // The remainder of a negative number is negative in C++, hence the correction below. For seq 1
    // and a period of 3 this gives -2, which becomes SequenceCount - 2.
    int p = (static_cast<int>(seq) - static_cast<int>(sendPeriod)) % SequenceCount;
    if (p < 0) {
        p += SequenceCount;
    }
    return static_cast<uint8_t>(p);
}

StateRecord inputRecord(uint8_t buttons, uint8_t seq, float aimX, float aimY) {
    StateRecord record;
    record.state = buttons;
    record.seq = seq;
    record.valid = 1;
    // Without the fire button the aim passed in is ignored and the record keeps its default aim.
    if (testBit(buttons, FireBit)) {
        record.aimX = aimX;
        record.aimY = aimY;
    }
    return record;
}

uint8_t saturatingIncrement(uint8_t value) {
    // Stopping at 255 matters: wrapping to 0 would make a long overdue send look as if it had just
    // happened.
    return value == UINT8_MAX ? value : static_cast<uint8_t>(value + 1);
}

}  // namespace

// history_ is built from server_, and members are initialised in the order of their declaration,
// so server_ must stay declared ahead of history_.
NetworkedObject::NetworkedObject(uint32_t id, uint32_t owner, Level* level, bool localAuthority,
                                 bool playerControlled, uint8_t sendPeriod, uint8_t keyframePeriod, uint8_t state,
                                 glm::vec3 position, glm::vec3 velocity)
    : id_(id),
      owner_(owner),
      sendPeriod_(sendPeriod),
      keyframePeriod_(keyframePeriod),
      playerControlled_(playerControlled),
      localAuthority_(localAuthority),
      server_(NetworkedGame::isServer()),
      position_(position),
      velocity_(velocity),
      level_(level),
      history_(!server_) {
    record_.state = state;
    if (localAuthority_) {
        record_.valid = 1;
        if (!server_) {
            playerControlled_ = true;
        }
    }
}

NetworkedObject::~NetworkedObject() {
    NetworkedGame::forgetObject(this);
}

void NetworkedObject::kill() {
    if (dead_) {
        return;
    }
    // Set before the effect and the queuing, so that a kill called from within deathEffect returns
    // at once.
    dead_ = true;
    if (!server_ && deathEffectEnabled_) {
        deathEffect();
    }
    if (level_) {
        level_->removeLater(this);
    }
}

void NetworkedObject::finalMove(const ObjectRemove& message) {
    // The position is set first so that the effect plays where the server removed the object.
    // dead_ stays unset and nothing is queued; taking the object out of its level is up to the
    // caller.
    position_ = message.position;
    if (deathEffectEnabled_) {
        deathEffect();
    }
}

void NetworkedObject::addImpulse(const glm::vec3& impulse) {
    velocity_ += impulse;
    // The record holds its own quantised velocity, so the impulse goes into both forms. Forcing a
    // full state lets clients, which could not predict the impulse, correct themselves.
    for (int i = 0; i < 3; ++i) {
        record_.velocity[i] = addToVelocityByte(record_.velocity[i], impulse[i]);
    }
    forcedFull_ = true;
}

uint32_t NetworkedObject::nextId() {
    return NetworkedGame::instance()->takeObjectId();
}

void NetworkedObject::queueLevelTransfer(int32_t levelId, const LevelLayout& layout) {
    if (transferQueued_) {
        return;
    }
    NetworkedGame::queueTransfer({this, levelId, 0, layout});
    // While this is set, serverStepObject skips the live step and sendChangesOf sends nothing to
    // this player's peer. moveToLevel and cancelTransfer clear it.
    transferQueued_ = true;
}

void NetworkedObject::moveToLevel(Level* level, int32_t spawnIndex) {
    Level* previous = level_;
    // Only the object's own pointer and motion change here. Its place in the containers of both
    // levels is handled by detachObject and addObject.
    level_ = level;
    position_ = level->spawnPoint(spawnIndex);
    velocity_ = glm::vec3(0.0f);
    transferQueued_ = false;
    onLevelChanged(previous);
}

void NetworkedObject::clearSendFlags() {
    // Moves on once per round of sending rather than per tick, so it holds the record that was
    // current at the last send.
    previousRecord_ = lastRecord_;
    clearNewAndForced();
    dirty_ = false;
    // The counter runs on past the period until a send takes place, and restarts only then, so a
    // keyframe falling due between two sends is not skipped. Saturation at 255 still satisfies any
    // 8-bit period.
    if (keyframeCounter_ >= keyframePeriod_) {
        keyframeCounter_ = 0;
    }
}

void NetworkedObject::advanceCounters() {
    ticksSinceSend_ = saturatingIncrement(ticksSinceSend_);
    keyframeCounter_ = saturatingIncrement(keyframeCounter_);
}

void NetworkedObject::clearNewAndForced() {
    inputChanged_ = false;
    isNew_ = false;
    forcedFull_ = false;
}

glm::vec3 NetworkedObject::localPlayerVelocity() {
    const NetworkedObject* player = NetworkedGame::localPlayer();
    return player ? player->velocity_ : glm::vec3(0.0f);
}

// --- Messages ---------------------------------------------------------------

void NetworkedObject::sendCreate(ENetPeer* peer) {
    const ObjectCreate message{id_, owner_, typeId(), position_, velocity_, record_.state};
    PacketWriter writer;
    message.encode(writer);
    // Creation and removal travel reliably on the same channel, so ENet delivers them in the order
    // sent and a removal cannot overtake its creation.
    NetworkedGame::sendPacket(peer, ObjectChannel, writer, ENET_PACKET_FLAG_RELIABLE);
}

void NetworkedObject::sendMove(ENetPeer* peer) {
    const ObjectRemove message{id_, position_};
    PacketWriter writer;
    message.encode(writer);
    NetworkedGame::sendPacket(peer, ObjectChannel, writer, ENET_PACKET_FLAG_RELIABLE);
}

void NetworkedObject::sendState(ENetPeer* peer) {
    // An invalid last record means that no input was there for the recorded tick, so there is
    // nothing new to confirm.
    if (!lastRecord_.valid || !peer) {
        return;
    }
    const bool full = forcedFull_ || keyframeCounter_ >= keyframePeriod_;
    PacketWriter writer;
    if (!playerControlled_) {
        ObjectState{id_, lastRecord_.state, lastRecord_.velocity, lastRecord_.position}.encode(writer);
    } else if (peer->incomingPeerID == id_) {
        // A player's own client gets back the sequence number of its input, by which receiveState
        // finds the matching prediction.
        OwnPlayerState{id_, full, lastRecord_.seq, lastRecord_.velocity, lastRecord_.position}.encode(writer);
    } else {
        // Other clients also get the buttons before these, from which they rebuild a lost record.
        RemotePlayerState{id_,   lastRecord_.seq,      previousRecord_.state, lastRecord_.state,
                          full,  lastRecord_.velocity, lastRecord_.position}
            .encode(writer);
    }
    // Unsequenced packets can be lost or arrive out of order; a later state makes up for a missing
    // one.
    NetworkedGame::sendPacket(peer, StateChannel, writer, ENET_PACKET_FLAG_UNSEQUENCED);
}

void NetworkedObject::sendLocalInput(ENetPeer* serverPeer) {
    NetworkedObject* player = NetworkedGame::localPlayer();
    if (!player || !serverPeer) {
        return;
    }
    const StateRecord& last = player->lastRecord_;
    const StateRecord& previous = player->previousRecord_;
    PlayerInput input;
    input.seq = last.seq;
    // The flag is set only when the buttons differ. Otherwise the receiver can reuse the current
    // buttons for a lost input.
    input.hasPrevious = previous.state != last.state;
    input.previousButtons = previous.state;
    input.previousAimX = previous.aimX;
    input.previousAimY = previous.aimY;
    input.buttons = last.state;
    input.aimX = last.aimX;
    input.aimY = last.aimY;
    PacketWriter writer;
    input.encode(writer);
    // With no flags the packet is unreliable but sequenced: ENet discards one that arrives after a
    // newer one.
    NetworkedGame::sendPacket(serverPeer, StateChannel, writer, 0);
    player->previousRecord_ = last;
}

bool NetworkedObject::receiveInput(const uint8_t* data, size_t length) {
    const auto input = PlayerInput::decode(data, length);
    if (!input) {
        return false;
    }
    const uint8_t preceding = precedingSeq(input->seq, sendPeriod_);
    // The input before this one was lost or reordered: the message repeats it
    // (or, unchanged, its buttons are these).
    if (preceding != lastInputSeq_) {
        // With a period of 3 and 10 as the last number, input 16 has 13 before it, so 13 is
        // rebuilt and queued ahead of 16. One gap is all that can be filled: if 19 came after 10,
        // 16 would be rebuilt and 13 stay lost.
        if (input->hasPrevious) {
            queueRecord(inputRecord(input->previousButtons, preceding, input->previousAimX, input->previousAimY));
        } else {
            queueRecord(inputRecord(input->buttons, preceding, input->aimX, input->aimY));
        }
    }
    queueRecord(inputRecord(input->buttons, input->seq, input->aimX, input->aimY));
    lastInputSeq_ = input->seq;
    return true;
}

bool NetworkedObject::receiveState(const uint8_t* data, size_t length) {
    if (localAuthority_) {
        const auto message = OwnPlayerState::decode(data, length);
        if (!message) {
            return false;
        }
        // The client trusts its own prediction between full states, so the others are accepted
        // without being compared.
        if (!message->full) {
            return true;
        }
        const StateHistoryEntry& predicted = history_.entry(message->seq);
        if (!predicted.valid) {
            return true;
        }
        const glm::vec3 velocity = dequantiseVelocity(message->velocity);
        // The comparison is exact: any difference rewinds to the server's state for that tick and
        // replays the ticks since.
        if (predicted.velocity != velocity || predicted.position != message->position) {
            reconcile(message->seq, history_.head(), message->position, velocity);
        }
        return true;
    }
    if (playerControlled_) {
        const auto message = RemotePlayerState::decode(data, length);
        if (!message) {
            return false;
        }
        const uint8_t preceding = precedingSeq(message->seq, sendPeriod_);
        // The gap is judged by the newest queued record, so with an empty queue nothing is
        // rebuilt. The rebuilt record carries buttons but no motion from the server.
        if (!inputQueue_.empty() && inputQueue_.back().seq != preceding) {
            StateRecord lost;
            lost.state = message->previousButtons;
            lost.seq = preceding;
            lost.valid = 1;
            queueRecord(lost);
        }
        StateRecord record;
        record.state = message->buttons;
        record.seq = message->seq;
        record.valid = 1;
        record.full = message->full ? 1 : 0;
        record.velocity = message->velocity;
        record.position = message->position;
        queueRecord(record);
        return true;
    }
    const auto message = ObjectState::decode(data, length);
    if (!message) {
        return false;
    }
    StateRecord record;
    record.state = message->state;
    record.velocity = message->velocity;
    record.position = message->position;
    record.valid = 1;
    record.full = 1;
    queueRecord(record);
    return true;
}

void NetworkedObject::queueRecord(const StateRecord& record) {
    // At the limit the arriving record is dropped and those already waiting are kept.
    if (inputQueue_.size() >= MaxQueuedRecords) {
        NetworkedGame::countDropped();
        return;
    }
    inputQueue_.push_back(record);
}

// --- Prediction -------------------------------------------------------------

void NetworkedObject::recordState() {
    // Normally the simulated motion is written into the record. With a correction pending it goes
    // the other way, and the server's motion replaces what this tick simulated.
    if (server_ || !correctionPending_) {
        record_.position = position_;
        record_.velocity = quantiseVelocity(velocity_);
    } else {
        position_ = record_.position;
        velocity_ = dequantiseVelocity(record_.velocity);
        correctionPending_ = false;
    }
    lastRecord_ = record_;
    history_.push(position_, velocity_, record_.aimX, record_.aimY, lastRecord_.state, record_.seq);
    if (!server_) {
        // In a client the number sent is the position in the history ring. The server echoes it,
        // and receiveState uses it to look up the prediction of that tick.
        lastRecord_.seq = static_cast<uint8_t>(history_.head());
    }
}

void NetworkedObject::dropOldestInputs(size_t n) {
    // Clamped to the queue's size, so a larger n empties it instead of running past the end.
    inputQueue_.erase(inputQueue_.begin(), inputQueue_.begin() + static_cast<std::ptrdiff_t>(std::min(n, inputQueue_.size())));
}

void NetworkedObject::popQueuedInput() {
    if (inputQueue_.empty()) {
        // Only the valid flag is cleared; the buttons remain and drive the simulation once the
        // grace ticks are over.
        record_.valid = 0;
        return;
    }
    record_ = inputQueue_.front();
    inputQueue_.pop_front();
}

void NetworkedObject::applyQueuedState() {
    if (playerControlled_) {
        record_.valid = 0;
        // One record always stays behind as a buffer against jitter.
        if (inputQueue_.size() < 2) {
            return;
        }
        record_ = inputQueue_.front();
        inputQueue_.pop_front();
        if (record_.full) {
            // Not applied here, because simulate still runs this tick and would move the player on
            // from the corrected position. recordState applies it afterwards.
            correctionPending_ = true;
        }
        return;
    }
    if (inputQueue_.empty()) {
        return;
    }
    const StateRecord taken = inputQueue_.front();
    inputQueue_.pop_front();
    // Where the client has lately been at that position, its own simulation
    // stands; otherwise the server's motion is taken over.
    if (history_.find(taken.position) == -1) {
        position_ = taken.position;
        velocity_ = dequantiseVelocity(taken.velocity);
    }
    // Taken over in both cases, so a new state reaches the step code even where the client keeps
    // its own motion.
    record_ = taken;
}

void NetworkedObject::reconcile(uint8_t seq, uint32_t head, const glm::vec3& position, const glm::vec3& velocity) {
    // The distance below is right only for two indices inside the ring.
    if (seq >= StateHistory::Size || head >= StateHistory::Size) {
        return;
    }
    // The number of ticks predicted since seq, across the ring's wrap. In a ring of 60, head 5 and
    // seq 58 give 5 + 60 - 58 = 7.
    const uint32_t n = head >= seq ? head - seq : head + StateHistory::Size - seq;
    // Rewinding comes first, so that each recordState in the loop overwrites the entry of the tick
    // it replays and n passes bring the head back to where it was.
    history_.rewind(n);
    position_ = position;
    velocity_ = velocity;
    // A send period of 0 would reload before every tick anyway.
    const uint32_t reloadEvery = sendPeriod_ == 0 ? 1 : sendPeriod_;
    for (uint32_t i = 0; i < n; ++i) {
        // Input changes once per send period, so the replay reloads it at the same rhythm: for a
        // period of 3 and 7 ticks, at i = 0, 3 and 6.
        if (i % reloadEvery == 0) {
            // The entry of the tick being replayed, before it is overwritten.
            const StateHistoryEntry& entry = history_.oldest();
            record_.state = entry.state;
            record_.aimX = entry.aimX;
            record_.aimY = entry.aimY;
        }
        runSimulate();
        recordState();
    }
}

}  // namespace Kestrum
