/*
 * Steps a region's objects in ascending id order, collects the changed ones in changedObjects_ and
 * turns that set into packets for the peers. On a server, serverTick fills the set, sendChanges
 * sends and empties it, and processRemovals deletes what was queued. Sending has to come before
 * removal, because processRemovals drops dead objects from the set and their removal would go
 * unannounced. The pointers in objects_, removalQueue_ and particles_ are raw but owning, while
 * changedObjects_ merely refers, so an object must leave that set before it is deleted.
 */
#include "world/Level.h"

#include <enet/enet.h>

#include <algorithm>

#include "net/NetworkedGame.h"
#include "net/PeerRecord.h"
#include "render/Stage.h"
#include "world/NetworkedObject.h"
#include "world/Particle.h"

namespace Kestrum {

Level::Level(uint32_t id, bool headless, float width, float height, float depth)
    : width_(width),
      height_(height),
      depth_(depth),
      id_(id),
      headless_(headless),
      server_(NetworkedGame::isServer()) {
    if (!headless_) {
        stage_ = std::make_unique<Stage>(width, height, depth);
    }
}

Level::~Level() {
    // Whatever is left when the game ends is the level's to free; an object
    // both held and queued is deleted once.
    std::set<NetworkedObject*> owned;
    for (const auto& entry : objects_) {
        owned.insert(entry.second);
    }
    owned.insert(removalQueue_.begin(), removalQueue_.end());
    for (NetworkedObject* object : owned) {
        delete object;
    }
    // Walking particles_ is enough: removeParticleLater leaves a queued particle in this set, so
    // freeing deadParticles_ as well would delete it twice. unstage reads the particle's drawable
    // and therefore precedes the delete.
    for (Particle* particle : particles_) {
        unstage(particle);
        delete particle;
    }
}

// --- Objects ------------------------------------------------------------------

bool Level::addObject(std::unique_ptr<NetworkedObject> owned) {
    NetworkedObject* object = owned.get();
    // emplace never overwrites an entry. When the id is taken, the unique_ptr still owns the
    // newcomer and frees it on return; ownership is released only after the insertion succeeded.
    if (!objects_.emplace(object->id(), object).second) {
        return false;
    }
    owned.release();
    if (server_) {
        // Being new and in the changed set makes the next sendChanges announce the object with
        // sendCreate.
        object->markNew();
        changedObjects_.insert(object);
    }
    object->onEnterLevel(this);
    return true;
}

void Level::removeLater(NetworkedObject* object) {
    if (std::find(removalQueue_.begin(), removalQueue_.end(), object) != removalQueue_.end()) {
        return;
    }
    removalQueue_.push_back(object);
    // A dead object may have had no other change this tick. Without this entry sendChanges would
    // not visit it and the peers would never get its removal.
    if (server_) {
        changedObjects_.insert(object);
    }
}

void Level::removeObject(NetworkedObject* object) {
    // The callback runs while the object is still registered. If it queues the object for removal,
    // forget clears that entry before the delete.
    object->onLeaveLevel(this);
    forget(object);
    delete object;
}

std::unique_ptr<NetworkedObject> Level::detachObject(uint32_t id) {
    auto it = objects_.find(id);
    if (it == objects_.end()) {
        return nullptr;
    }
    // From here two owners point at the object, the map and this pointer. The forget below ends
    // that; without it the level would delete an object the caller holds.
    std::unique_ptr<NetworkedObject> object(it->second);
    for (const auto& [peerId, peer] : peers_) {
        // A player's object carries the id of its peer. That peer gets no removal for its own
        // player, which goes on existing in another level.
        if (peerId != object->id()) {
            object->sendMove(peer);
        }
    }
    object->onLeaveLevel(this);
    forget(object.get());
    return object;
}

// Takes the object out of every container of the level; an object already
// queued for removal is thereby not deleted a second time.
void Level::forget(NetworkedObject* object) {
    auto it = objects_.find(object->id());
    // The id may belong to a different object by now. Comparing pointers keeps that one
    // registered.
    if (it != objects_.end() && it->second == object) {
        objects_.erase(it);
    }
    changedObjects_.erase(object);
    removalQueue_.erase(std::remove(removalQueue_.begin(), removalQueue_.end(), object), removalQueue_.end());
}

void Level::clear() {
    for (Particle* particle : particles_) {
        particle->kill();
    }
    // kill only appends to removalQueue_, so objects_ is not modified during the walk. The effect
    // is disabled first because kill plays it immediately in a client.
    for (const auto& entry : objects_) {
        entry.second->disableDeathEffect();
        entry.second->kill();
    }
    processRemovals();
}

NetworkedObject* Level::findObject(uint32_t id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
}

// --- Peers --------------------------------------------------------------------

void Level::addPeer(ENetPeer* peer) {
    peers_[peer->incomingPeerID] = peer;
    onPeerAdded(peer);
}

void Level::removePeer(ENetPeer* peer) {
    auto it = peers_.find(peer->incomingPeerID);
    // If the id is now registered to another peer, that entry stays and onPeerRemoved is not
    // called.
    if (it == peers_.end() || it->second != peer) {
        return;
    }
    peers_.erase(it);
    onPeerRemoved(peer);
}

void Level::disconnectPeerLater(uint32_t peerId) {
    peersToDisconnect_.insert(peerId);
}

ENetPeer* Level::findPeer(uint32_t peerId) const {
    auto it = peers_.find(peerId);
    return it == peers_.end() ? nullptr : it->second;
}

// --- Particles ----------------------------------------------------------------

void Level::addParticle(std::unique_ptr<Particle> owned) {
    Particle* particle = owned.release();
    particles_.insert(particle);
    if (stage_) {
        stage_->add3D(particle->drawable());
    }
}

void Level::unstage(Particle* particle) {
    if (stage_) {
        stage_->remove3D(particle->drawable());
    }
}

void Level::removeParticleLater(Particle* particle) {
    deadParticles_.push_back(particle);
}

// --- Per tick -----------------------------------------------------------------

// The walk visits every object that is in the level when it reaches the
// object's id: one added while stepping, with an id from nextId above the
// stepping object's, is stepped and recorded in the tick it was added.
void Level::serverTick() {
    serverUpdate();
    for (const auto& entry : objects_) {
        NetworkedObject& object = *entry.second;
        const size_t waiting = object.inputQueueSize();
        if (waiting >= MaxInputBacklog) {
            // The object's id serves as the peer id here. The object is not stepped this tick, and
            // the peer is disconnected in processRemovals.
            disconnectPeerLater(object.id());
            continue;
        }
        // With 0 to 2 records waiting there is one step, with 3 to 15 up to two. For a send period
        // of 2 and a timer at 0, the first step raises the timer to 1 and takes nothing, the
        // second raises it to 2 and takes a record, so the queue drains once per tick instead of
        // every second tick.
        const int steps = waiting >= ServerCatchUpBacklog ? 2 : 1;
        for (int i = 0; i < steps; ++i) {
            // A step that took a record has set dirty: one record per tick.
            if (steps > 1 && (object.isDirty() || object.hasInputChanged() || object.isTransferQueued())) {
                break;
            }
            serverStepObject(object);
        }
    }
    // Recording waits until all objects have stepped, so that what one object's step did to
    // another is part of the recorded state.
    for (const auto& entry : objects_) {
        if (!entry.second->isWaitingForInput()) {
            entry.second->recordState();
        }
    }
}

void Level::serverStepObject(NetworkedObject& object) {
    object.advanceCounters();
    bool changed = false;
    if (object.isPlayerControlled()) {
        if (object.sendDue()) {
            if (object.hasLocalAuthority()) {
                object.runLocalStep();
                changed = true;
            } else {
                // On an empty queue this clears the record's valid flag. changed then stays false
                // and the send timer is not reset, so the next step tries again.
                object.popQueuedInput();
                changed = object.recordValid();
            }
        }
    } else {
        // Copied by value, since the step below overwrites the record. A changed state is sent at
        // once, without waiting for the send period.
        const uint8_t stateBefore = object.currentRecord().state;
        if (object.hasLocalAuthority()) {
            object.runLocalStep();
        } else {
            object.popQueuedInput();
        }
        changed = object.sendDue() || object.currentRecord().state != stateBefore;
    }
    if (changed) {
        object.markDirty();
        object.resetSendTimer();
        changedObjects_.insert(&object);
    }
    // A player whose input is late is held still for its grace ticks. With a send period of 2 that
    // lasts until the timer reaches 2 + 6 = 8; from then on it moves again on the buttons of its
    // last record.
    if (object.isWaitingForInput()) {
        return;
    }
    object.runSimulate();
    object.runServerStep();
    // Tested after runServerStep, which may itself have killed the object or queued a transfer.
    if (!object.isDead() && !object.isTransferQueued()) {
        object.runServerLiveStep();
    }
}

void Level::clientTick() {
    clientUpdate();
    for (const auto& entry : objects_) {
        NetworkedObject& object = *entry.second;
        // Four or more waiting records give two steps, and here both run in full, unlike on the
        // server.
        const int steps = object.inputQueueSize() > ClientCatchUpBacklog ? 2 : 1;
        for (int i = 0; i < steps; ++i) {
            clientStepObject(object);
        }
    }
    for (const auto& entry : objects_) {
        if (!entry.second->isWaitingForInput()) {
            entry.second->recordState();
        }
    }
    for (Particle* particle : particles_) {
        particle->update();
    }
}

void Level::clientStepObject(NetworkedObject& object) {
    object.advanceCounters();
    if (object.isPlayerControlled()) {
        if (object.sendDue()) {
            if (object.hasLocalAuthority()) {
                object.runLocalStep();
                object.markInputChanged();
                object.resetSendTimer();
            } else {
                // With too few records waiting, the record becomes invalid and the timer keeps
                // running, so the next tick tries again.
                object.applyQueuedState();
                if (object.recordValid()) {
                    object.resetSendTimer();
                }
            }
        }
    } else {
        const uint8_t stateBefore = object.currentRecord().state;
        if (object.hasLocalAuthority()) {
            object.runLocalStep();
        } else {
            object.applyQueuedState();
        }
        if (object.sendDue() || object.currentRecord().state != stateBefore) {
            object.markDirty();
            object.resetSendTimer();
        }
    }
    // A client keeps simulating a player whose input is late, on the buttons last taken;
    // clientTick merely leaves that motion unrecorded.
    object.runSimulate();
    object.runClientStep();
}

void Level::sendChanges() {
    for (NetworkedObject* object : changedObjects_) {
        sendChangesOf(*object);
        // Cleared after the loop over the peers, because sendState reads these flags and the
        // previous record for each of them.
        object->clearSendFlags();
    }
    changedObjects_.clear();
}

void Level::sendChangesOf(NetworkedObject& object) {
    for (const auto& [peerId, peer] : peers_) {
        const PeerRecord* record = NetworkedGame::peerRecord(peer);
        // A player about to change levels gets the whole new level instead.
        if (!record || !record->player || record->player->isTransferQueued()) {
            continue;
        }
        // A new player is not announced to its own peer here; sendAllObjectsTo sends it that
        // creation.
        if (object.isNew() && !object.isDead() && object.id() != peerId) {
            object.sendCreate(peer);
        } else if (object.isDead()) {
            object.sendMove(peer);
        } else if (object.hasInputChanged() || (object.isDirty() && object.isRelevantTo(record->player))) {
            // A changed input goes out regardless of isRelevantTo, which filters merely dirty
            // objects.
            object.sendState(peer);
        }
    }
}

void Level::processRemovals() {
    for (uint32_t peerId : peersToDisconnect_) {
        // The id may have no peer in this level, in which case it is dropped. enet_peer_disconnect
        // only starts the disconnection, so the entry in peers_ stays until removePeer.
        if (ENetPeer* peer = findPeer(peerId)) {
            enet_peer_disconnect(peer, 0);
        }
    }
    peersToDisconnect_.clear();

    for (Particle* particle : deadParticles_) {
        // A particle queued twice is found only the first time, so the second pointer is compared
        // but not dereferenced.
        if (particles_.erase(particle) != 0) {
            unstage(particle);
            delete particle;
        }
    }
    deadParticles_.clear();

    // Leaving may kill others: they go in this same pass.
    for (size_t i = 0; i < removalQueue_.size(); ++i) {
        NetworkedObject* object = removalQueue_[i];
        auto it = objects_.find(object->id());
        if (it != objects_.end() && it->second == object) {
            object->onLeaveLevel(this);
            objects_.erase(it);
        }
        // Objects killed by onLeaveLevel were put in this set after sendChanges had emptied it;
        // left there, they would dangle into the next tick.
        changedObjects_.erase(object);
        delete object;
    }
    removalQueue_.clear();
}

void Level::sendAllObjectsTo(ENetPeer* peer) {
    for (const auto& [id, object] : objects_) {
        // Other newcomers are announced by the next sendChanges.
        if (object->isNew() && id != peer->incomingPeerID) {
            continue;
        }
        object->sendCreate(peer);
    }
}

}  // namespace Kestrum
