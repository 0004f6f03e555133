#pragma once
// One region of the world: its replicated objects by id, the peers whose
// players are in it, its client-only particles and, in a client, the stage
// that draws it. It steps its objects once per tick, announces what changed
// to its peers (server) and removes objects, particles and peers only at the
// end of the tick, after all stepping and sending.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <glm/vec3.hpp>

typedef struct _ENetPeer ENetPeer;

namespace Kestrum {

class NetworkedObject;
class Particle;
class Stage;

class Level {
public:
    // Creates the level's stage unless headless.
    Level(uint32_t id, bool headless, float width, float height, float depth);
    // Deletes the objects and particles still held.
    virtual ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // --- What the game's levels fill ---------------------------------------
    virtual glm::vec3 spawnPoint(int32_t spawnIndex) = 0;
    virtual void activate() {}
    virtual void deactivate() {}
    virtual void onPeerRemoved(ENetPeer* /*peer*/) {}
    virtual void onPeerAdded(ENetPeer* /*peer*/) {}
    // First thing of every client and server tick.
    virtual void clientUpdate() {}
    virtual void serverUpdate() {}

    // --- Objects -----------------------------------------------------------
    // The level owns the object from here on. False when the id is taken:
    // the object is then freed and the level is unchanged.
    bool addObject(std::unique_ptr<NetworkedObject> object);
    // Queued for removal and deletion at the end of the tick; queuing an
    // object twice queues it once.
    void removeLater(NetworkedObject* object);
    // Client: removed and deleted at once (outside the level's tick).
    void removeObject(NetworkedObject* object);
    // Out of the level, handed to the caller, for a transfer; null for an
    // unknown id.
    std::unique_ptr<NetworkedObject> detachObject(uint32_t id);
    // Everything killed without death effects and removed at once.
    void clear();
    NetworkedObject* findObject(uint32_t id) const;

    // --- Peers (server) ----------------------------------------------------
    void addPeer(ENetPeer* peer);
    void removePeer(ENetPeer* peer);
    void disconnectPeerLater(uint32_t peerId);
    ENetPeer* findPeer(uint32_t peerId) const;

    // --- Particles (client) ------------------------------------------------
    // The level owns the particle from here on.
    void addParticle(std::unique_ptr<Particle> particle);
    void removeParticleLater(Particle* particle);

    // --- Per tick ----------------------------------------------------------
    void serverTick();
    void clientTick();
    void sendChanges();
    void processRemovals();
    void sendAllObjectsTo(ENetPeer* peer);
    void serverStepObject(NetworkedObject& object);
    void clientStepObject(NetworkedObject& object);

    // --- Accessors ---------------------------------------------------------
    uint32_t id() const { return id_; }
    Stage* stage() const { return stage_.get(); }
    float width() const { return width_; }
    float height() const { return height_; }
    float depth() const { return depth_; }
    bool isHeadless() const { return headless_; }
    const std::map<uint32_t, NetworkedObject*>& objects() const { return objects_; }
    const std::map<uint32_t, ENetPeer*>& peers() const { return peers_; }
    const std::set<Particle*>& particles() const { return particles_; }
    size_t removalQueueSize() const { return removalQueue_.size(); }
    size_t deadParticleCount() const { return deadParticles_.size(); }
    size_t changedObjectCount() const { return changedObjects_.size(); }
    const std::set<uint32_t>& peersToDisconnect() const { return peersToDisconnect_; }

private:
    // Takes a particle's drawable off the stage before the particle goes.
    void unstage(Particle* particle);
    // Input records waiting beyond which a player's client is disconnected.
    static constexpr size_t MaxInputBacklog = 16;
    // From this many waiting records the server steps a player twice.
    static constexpr size_t ServerCatchUpBacklog = 3;
    // Beyond this many the client steps an object twice.
    static constexpr size_t ClientCatchUpBacklog = 3;

    void forget(NetworkedObject* object);
    void sendChangesOf(NetworkedObject& object);

    std::unique_ptr<Stage> stage_;
    std::map<uint32_t, NetworkedObject*> objects_;
    std::map<uint32_t, ENetPeer*> peers_;
    std::vector<NetworkedObject*> removalQueue_;
    std::set<NetworkedObject*> changedObjects_;
    std::set<Particle*> particles_;
    std::vector<Particle*> deadParticles_;
    float width_;
    float height_;
    float depth_;
    std::set<uint32_t> peersToDisconnect_;
    uint32_t id_;
    bool headless_;
    // The role of the program, fixed when the level is made.
    const bool server_;
};

}  // namespace Kestrum
