#pragma once
// The application object of a networked program. It owns the ENet host and
// knows the levels; every fixed tick it services the host, dispatches what
// arrived, steps the levels, sends what changed and carries out the queued
// level transfers. The server keeps one PeerRecord per client; the client
// keeps its connection to the server and the level it shows. The game plugs
// in through the pure slots below.

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Game.h"
#include "net/ConnectionLimits.h"
#include "net/HandshakeSlots.h"
#include "net/LevelTransfer.h"
#include "net/PeerRecord.h"

namespace Kestrum {

class Level;
class NetworkedObject;
class PacketWriter;
struct LevelChange;
struct ObjectCreate;

enum class NetworkRole { Server, Client };

class NetworkedGame : public Game {
public:
    // The server listens on port (0: any free port) for up to playerCap
    // clients; the client passes port 0 and cap 1 and connects later. The
    // headless program is the server.
    NetworkedGame(std::string title, bool headless, int32_t port, int32_t playerCap);
    // The role named outright: a headless client, for tests and tools.
    NetworkedGame(std::string title, bool headless, int32_t port, int32_t playerCap, NetworkRole role);
    ~NetworkedGame() override;

    // Server, as it stops: tells every peer, so no client waits for its
    // time-out, and lets their acknowledgements arrive for up to waitMs.
    void disconnectPeers(uint32_t waitMs);

    // The per-tick network step.
    void update() override;
    // The loop dropped a stall: what piles up meanwhile is not the clients'.
    void onStallDropped() override;

    // Time-outs of joining and of connections; peers configured from then on
    // take the new ones.
    void setConnectionLimits(const ConnectionLimits& limits) { limits_ = limits; }
    const ConnectionLimits& connectionLimits() const { return limits_; }
    // Server: input backlogs are the server's own doing (it has just dropped
    // a stall), so they are trimmed instead of their clients disconnected.
    static bool backlogIsServers();
    // Server: peers that said hello, the players.
    size_t greetedPeerCount() const;
    const HandshakeSlots& handshakes() const { return handshakes_; }

    // --- Client connection -------------------------------------------------
    // Starts an attempt on a fresh host. False, and nothing started, when the
    // server name does not resolve; true at once while connected.
    bool connect(const std::string& serverName, uint16_t port);
    // Once per tick after connect; retries a failed attempt without limit.
    bool pollConnection();
    // An attempt was refused or timed out since connect (the retry is
    // already under way): the caller may give up with disconnect.
    bool attemptFailed() const { return attemptFailed_; }
    // Client: abandons the connection or the attempt under way. The server
    // is told at once when it knows the peer; the host goes, so no attempt
    // goes on in the background. onDisconnected is not called.
    void disconnect();
    void setCurrentLevel(Level* level);

    // --- Levels (owned by the game) ----------------------------------------
    void addLevel(Level* level);
    Level* findLevel(int32_t id) const;
    const std::map<int32_t, Level*>& levels() const { return levels_; }

    static void queueTransfer(const LevelTransfer& transfer);
    // Server, after all levels ticked; transfers queued meanwhile run too.
    void processTransfers();
    const std::vector<LevelTransfer>& transfers() const { return transfers_; }

    // --- Sends, each counted into the bytes sent ---------------------------
    void sendToServer(const void* data, size_t length);
    void broadcast(const void* data, size_t length);
    void sendTo(const void* data, size_t length, ENetPeer* peer);
    // Text counts without its kind byte; an empty text is not sent.
    void broadcastText(const std::string& text, uint8_t kind);
    void sendText(const std::string& text, ENetPeer* peer);
    // The one way a packet goes to one peer: the bytes are copied, counted
    // once queued, and a packet ENet refuses is freed. Nothing empty is sent.
    static bool sendPacket(ENetPeer* peer, uint8_t channel, const void* data, size_t length, uint32_t flags);
    static bool sendPacket(ENetPeer* peer, uint8_t channel, const PacketWriter& writer, uint32_t flags);

    // --- Receiving ---------------------------------------------------------
    // Dispatch by channel, length and kind; the caller destroys the packet.
    void serverReceive(const ENetEvent& event);
    void clientReceive(const ENetEvent& event);
    // One event of the server's host; a receive event's packet is destroyed.
    void handleServerEvent(const ENetEvent& event);

    // --- Accessors ---------------------------------------------------------
    static NetworkedGame* instance() { return instance_; }
    static bool isServer() { return instance_ && instance_->role_ == NetworkRole::Server; }
    NetworkRole role() const { return role_; }
    Level* currentLevel() const { return currentLevel_; }
    uint32_t ownPeerId() const { return ownPeerId_; }
    ENetPeer* serverPeer() const { return serverPeer_; }
    bool isConnected() const { return connected_; }
    int32_t port() const { return port_; }
    static const std::map<uint32_t, ENetPeer*>& peers() { return instance_->peers_; }
    static ENetHost* host() { return instance_->host_; }
    static int32_t playerCap() { return instance_->playerCap_; }
    static uint32_t bytesSentPerSecond() { return instance_->bytesSentPerSecond_; }
    static uint32_t bytesReceivedPerSecond() { return instance_->bytesReceivedPerSecond_; }
    // The counters of the second under way.
    static uint32_t bytesSent() { return instance_->bytesSent_; }
    static uint32_t bytesReceived() { return instance_->bytesReceived_; }
    static void addBytesSent(uint32_t n);
    static void addBytesReceived(uint32_t n);
    // Null for a peer without a record (not connected, or already gone).
    static PeerRecord* peerRecord(ENetPeer* peer);
    // Packets and records from the network that failed validation.
    static uint64_t droppedPackets() { return instance_ ? instance_->droppedPackets_ : 0; }
    static void countDropped();

    // The client's own player, set by the game's object factory.
    static NetworkedObject* localPlayer() { return instance_ ? instance_->localPlayer_ : nullptr; }
    static void setLocalPlayer(NetworkedObject* player);

    // The next value of the object id counter (see NetworkedObject::nextId).
    uint32_t takeObjectId();
    // Called by every object as it is deleted: nothing keeps pointing at it.
    static void forgetObject(NetworkedObject* object);

protected:
    // --- The game's slots --------------------------------------------------
    // Server: a packet on EventChannel from a client.
    virtual void onClientMessage(ENetPeer* peer, const uint8_t* data, size_t length) = 0;
    // Client: a packet on EventChannel from the server.
    virtual void onServerMessage(const uint8_t* data, size_t length) = 0;
    // Client: build the object of a checked ObjectCreate and add it to the
    // current level. Its id is not yet held there.
    virtual void createObject(const ObjectCreate& message) = 0;
    // Client: every connected tick after the level's tick, before the flush.
    virtual void onClientTick() = 0;
    // Client: the level a checked LevelChange names, or null.
    virtual Level* levelFromMessage(const LevelChange& message) = 0;
    // Server and client: a TextChannel message split into kind and text.
    virtual void onClientText(ENetPeer* peer, const char* text, size_t length, uint8_t kind) = 0;
    virtual void onServerText(const char* text, size_t length, uint8_t kind) = 0;
    // Client: the bytes of the hello; one zero byte by default.
    virtual std::string helloPayload();
    // Server: the hello of a client.
    virtual void onClientHello(ENetPeer* /*peer*/, const uint8_t* /*data*/, size_t /*length*/) {}
    // Server: a client is gone, out of its level and of peers; its player is
    // killed right after.
    virtual void onClientDisconnected(ENetPeer* /*peer*/) {}
    // Client: the connection to the server was lost.
    virtual void onDisconnected() = 0;

private:
    void serverService();
    void clientService();
    void serviceClientHost();
    void acceptPeer(ENetPeer* peer);
    void dropPeer(ENetPeer* peer);
    void configurePeer(ENetPeer* peer) const;
    // Connected peers that never said hello within the limit, or that sent
    // nothing for the time-out maximum, go at once.
    void dismissQuietPeers(uint32_t nowMs);
    void letGo(ENetPeer* peer);
    // Connected, and no hello yet.
    static bool isSilent(ENetPeer& peer);
    // Sees every datagram before the host handles it.
    static int ENET_CALLBACK interceptDatagram(ENetHost* host, ENetEvent* event);
    // A connect request that finds the host full may take a slot that
    // holds no player yet.
    void admit(ENetHost& host);
    void carryOut(const LevelTransfer& transfer);
    void receiveObjectMessage(const uint8_t* data, size_t length);
    void changeLevel(Level* level);
    void startAttempt();
    void destroyHost();
    void broadcastPacket(uint8_t channel, const void* data, size_t length, size_t counted);
    // The validity of a received message; an invalid one is counted.
    static bool keptOrCounted(bool valid);
    static bool queuePacket(ENetPeer* peer, uint8_t channel, const void* data, size_t length, uint32_t flags);

    static NetworkedGame* instance_;

    std::map<int32_t, Level*> levels_;
    std::map<uint32_t, ENetPeer*> peers_;
    std::map<uint32_t, std::unique_ptr<PeerRecord>> records_;
    ENetAddress address_{};
    ENetHost* host_ = nullptr;
    ENetPeer* serverPeer_ = nullptr;
    int32_t port_;
    std::string textBuffer_;
    Level* currentLevel_ = nullptr;
    uint32_t ownPeerId_ = 0;
    bool connected_ = false;
    bool attemptFailed_ = false;
    uint32_t bytesSent_ = 0;
    uint32_t bytesReceived_ = 0;
    uint32_t bytesSentPerSecond_ = 0;
    uint32_t bytesReceivedPerSecond_ = 0;
    std::vector<LevelTransfer> transfers_;
    int32_t playerCap_;
    const NetworkRole role_;
    uint32_t objectIdCounter_ = 0;
    uint64_t droppedPackets_ = 0;
    NetworkedObject* localPlayer_ = nullptr;
    ConnectionLimits limits_;
    HandshakeSlots handshakes_;
    // The first tick at which a backlog is the clients' again.
    uint32_t stallGraceEnd_ = 0;
};

}  // namespace Kestrum
