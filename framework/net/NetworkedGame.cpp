#include "net/NetworkedGame.h"

#include <cstdio>

#include "core/ConsoleText.h"
#include "core/FatalError.h"
#include "net/Channels.h"
#include "net/ObjectMessages.h"
#include "net/PacketWriter.h"
#include "net/TextMessage.h"
#include "net/WireFormat.h"
#include "world/Level.h"
#include "world/NetworkedObject.h"

namespace Kestrum {

// Set by the constructor and cleared by the destructor. Helpers that check it, such as
// addBytesSent and forgetObject, do nothing without a game; queueTransfer and setLocalPlayer need
// a live one.
NetworkedGame* NetworkedGame::instance_ = nullptr;

namespace {
// ENet's clock wraps; a time stamped a moment after now counts as now.
uint32_t msSince(uint32_t thenMs, uint32_t nowMs) {
    const uint32_t elapsed = nowMs - thenMs;
    return elapsed < 0x80000000u ? elapsed : 0;
}

// The packet throttle never lowers the send rate on loss.
constexpr enet_uint32 ThrottleIntervalMs = 5000;
constexpr enet_uint32 ThrottleDeceleration = 0;
// Ping once more per tick while the measured variance is above this.
constexpr enet_uint32 PingVarianceLimit = 30;
constexpr int ConnectPings = 5;
constexpr int ClientWindowSize = 700;
constexpr size_t ObjectIdBytes = 4;
// How long one wait for the peers' answers blocks, as the server stops.
constexpr enet_uint32 ServiceWaitMs = 10;

}  // namespace

NetworkedGame::NetworkedGame(std::string title, bool headless, int32_t port, int32_t playerCap)
    : NetworkedGame(std::move(title), headless, port, playerCap,
                    headless ? NetworkRole::Server : NetworkRole::Client) {}

NetworkedGame::NetworkedGame(std::string title, bool headless, int32_t port, int32_t playerCap, NetworkRole role)
    : Game(std::move(title), headless), port_(port), playerCap_(playerCap), role_(role) {
    instance_ = this;
    if (enet_initialize() != 0) {
        reportFatal("An error occurred while initializing ENet.\n", FatalNetworkSetup);
    }
    if (role_ != NetworkRole::Server) {
        return;
    }
    address_.host = ENET_HOST_ANY;
    address_.port = static_cast<enet_uint16>(port_);
    host_ = playerCap_ > 0 ? enet_host_create(&address_, static_cast<size_t>(playerCap_), ChannelCount, 0, 0)
                           : nullptr;
    if (!host_) {
        reportFatal("An error occurred while trying to create server host.\n", FatalNetworkSetup);
    }
    if (enet_host_compress_with_range_coder(host_) < 0) {
        reportFatal("An error occurred while trying to enable network compression.\n", FatalNetworkSetup);
    }
    host_->maximumPacketSize = MaxPacketSize;
    host_->intercept = &NetworkedGame::interceptDatagram;
    // With port 0 the system chose one.
    port_ = host_->address.port;
}

NetworkedGame::~NetworkedGame() {
    // The host must go while the library is still initialised.
    destroyHost();
    // A failed start never gets here: reportFatal ends the process.
    enet_deinitialize();
    // If another game was constructed meanwhile, instance_ is that one's and stays.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void NetworkedGame::destroyHost() {
    if (host_) {
        enet_host_destroy(host_);
    }
    // The server peer lives in the host's own peer array, so its pointer dies with the host. With
    // both null, a second call does nothing.
    host_ = nullptr;
    serverPeer_ = nullptr;
}

void NetworkedGame::disconnectPeers(uint32_t waitMs) {
    if (role_ != NetworkRole::Server || !host_) {
        return;
    }
    const auto anyLeft = [this] {
        for (size_t i = 0; i < host_->peerCount; ++i) {
            if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) {
                return true;
            }
        }
        return false;
    };
    for (size_t i = 0; i < host_->peerCount; ++i) {
        enet_peer_disconnect(&host_->peers[i], 0);
    }
    enet_host_flush(host_);
    // Sent reliably, so a lost datagram is sent again while we wait.
    const enet_uint32 start = enet_time_get();
    ENetEvent event;
    while (anyLeft() && enet_time_get() - start < waitMs) {
        if (enet_host_service(host_, &event, ServiceWaitMs) <= 0) {
            continue;
        }
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_CONNECT) {
            enet_peer_disconnect(event.peer, 0);
        }
    }
    // Whoever has not answered by then goes with the host.
}

// --- The tick -------------------------------------------------------------------

void NetworkedGame::update() {
    // At 60 ticks per second this runs on ticks 0, 60, 120 and so on: the past second's totals
    // become the published rates and counting restarts. It precedes the service step, so this
    // tick's traffic belongs to the new second.
    if (tickCount() % ticksPerSecond() == 0) {
        bytesSentPerSecond_ = bytesSent_;
        bytesReceivedPerSecond_ = bytesReceived_;
        bytesSent_ = 0;
        bytesReceived_ = 0;
    }
    if (role_ == NetworkRole::Server) {
        serverService();
    } else {
        clientService();
    }
}

void NetworkedGame::serverService() {
    ENetEvent event;
    for (int result = enet_host_service(host_, &event, 0); result > 0;
         result = enet_host_check_events(host_, &event)) {
        handleServerEvent(event);
    }
    const uint32_t now = enet_time_get();
    handshakes_.sweep(host_, now, limits_.handshakeMs);
    dismissQuietPeers(now);
    for (const auto& entry : levels_) {
        Level* level = entry.second;
        level->serverTick();
        level->sendChanges();
        enet_host_flush(host_);
        level->processRemovals();
    }
    processTransfers();
}

void NetworkedGame::handleServerEvent(const ENetEvent& event) {
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        acceptPeer(event.peer);
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        // The packet is freed right after, so handlers must copy whatever they want to keep. Its
        // bytes count as received even when the handler drops it.
        serverReceive(event);
        addBytesReceived(static_cast<uint32_t>(event.packet->dataLength));
        enet_packet_destroy(event.packet);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        dropPeer(event.peer);
        break;
    default:
        break;
    }
}

void NetworkedGame::acceptPeer(ENetPeer* peer) {
    const uint32_t id = peer->incomingPeerID;
    std::printf("New client connected. ID: %u\n", static_cast<unsigned>(id));
    auto record = std::make_unique<PeerRecord>();
    record->id = id;
    record->connectedAtMs = enet_time_get();
    peer->data = record.get();
    records_[id] = std::move(record);
    peers_[id] = peer;
    configurePeer(peer);
}

void NetworkedGame::dropPeer(ENetPeer* peer) {
    PeerRecord* record = peerRecord(peer);
    if (!record) {
        return;
    }
    // Printed exactly as the server always has, spelling included.
    std::printf("Player (%s) disconected. ID: %i\n", consoleText(record->name).c_str(),
                static_cast<int>(peer->incomingPeerID));
    Level* level = findLevel(record->levelId);
    if (level) {
        level->removePeer(peer);
    }
    peers_.erase(record->id);
    onClientDisconnected(peer);
    NetworkedObject* player = level ? level->findObject(record->id) : nullptr;
    // A player made for a hello in this very tick is in no level yet.
    if (!player) {
        player = record->player;
    }
    if (player) {
        player->kill();
    }
    peer->data = nullptr;
    records_.erase(record->id);
}

void NetworkedGame::configurePeer(ENetPeer* peer) const {
    enet_peer_throttle_configure(peer, ThrottleIntervalMs, peer->packetThrottleAcceleration, ThrottleDeceleration);
    enet_peer_timeout(peer, limits_.timeoutLimit, limits_.timeoutMinimumMs, limits_.timeoutMaximumMs);
}

void NetworkedGame::dismissQuietPeers(uint32_t nowMs) {
    std::vector<ENetPeer*> quiet;
    for (const auto& [id, peer] : peers_) {
        const PeerRecord* record = peerRecord(peer);
        if (!record) {
            continue;
        }
        const bool neverGreeted = !record->greeted && msSince(record->connectedAtMs, nowMs) >= limits_.helloMs;
        // ENet weighs its maximum only when a resend falls due, and after a
        // few losses those are tens of seconds apart: a live client pings
        // twice a second, so this much silence is a vanished one. Unless the
        // server itself stalled, and its socket still holds their datagrams.
        const bool vanished = !backlogIsServers() && msSince(peer->lastReceiveTime, nowMs) >= limits_.timeoutMaximumMs;
        if (neverGreeted || vanished) {
            quiet.push_back(peer);
        }
    }
    for (ENetPeer* peer : quiet) {
        letGo(peer);
    }
}

void NetworkedGame::letGo(ENetPeer* peer) {
    dropPeer(peer);
    // At once: a peer that does not answer would hold its slot while a
    // graceful disconnect waited for it.
    enet_peer_disconnect_now(peer, 0);
}

bool NetworkedGame::isSilent(ENetPeer& peer) {
    const PeerRecord* record = peerRecord(&peer);
    return record && !record->greeted;
}

int ENET_CALLBACK NetworkedGame::interceptDatagram(ENetHost* host, ENetEvent* /*event*/) {
    if (instance_ && host) {
        instance_->admit(*host);
    }
    // The host handles every datagram itself.
    return 0;
}

void NetworkedGame::admit(ENetHost& host) {
    const auto request = HandshakeSlots::connectRequest(host);
    // A resend is ENet's to ignore; it takes no one's slot.
    if (!request || HandshakeSlots::isResent(host, *request)) {
        return;
    }
    const uint32_t now = enet_time_get();
    ENetPeer* slot = handshakes_.slotToFree(host, *request, now, limits_.joinGraceMs, &NetworkedGame::isSilent);
    if (!slot) {
        return;
    }
    // Freed before the host reads the request, which then takes the slot.
    handshakes_.handOver(*slot, *request, now);
    if (HandshakeSlots::isHalfOpen(*slot)) {
        handshakes_.reset(*slot);
    } else {
        letGo(slot);
    }
}

void NetworkedGame::onStallDropped() {
    stallGraceEnd_ = tickCount() + limits_.stallGraceTicks;
}

bool NetworkedGame::backlogIsServers() {
    return instance_ && instance_->tickCount() < instance_->stallGraceEnd_;
}

size_t NetworkedGame::greetedPeerCount() const {
    size_t count = 0;
    for (const auto& [id, peer] : peers_) {
        const PeerRecord* record = peerRecord(peer);
        count += record && record->greeted ? 1 : 0;
    }
    return count;
}

void NetworkedGame::clientService() {
    // Puts a resized window back to its fixed square size; the test spares the setters on the
    // other ticks.
    if (windowWidth() != ClientWindowSize || windowHeight() != ClientWindowSize) {
        setWindowHeight(ClientWindowSize);
        setWindowWidth(ClientWindowSize);
    }
    // Until the connection stands, the host's events belong to pollConnection. Servicing the host
    // here would swallow the connect event it waits for.
    if (!connected_) {
        if (currentLevel_) {
            currentLevel_->clientTick();
            currentLevel_->processRemovals();
        }
        return;
    }
    // Each acknowledged ping gives ENet a fresh round-trip sample, so extra pings help an unsteady
    // estimate settle sooner.
    if (serverPeer_->roundTripTimeVariance > PingVarianceLimit) {
        enet_peer_ping(serverPeer_);
    }
    // If the connection is lost in this call, the rest of the tick still runs, now with connected_
    // false.
    serviceClientHost();
    if (currentLevel_) {
        currentLevel_->clientTick();
    }
    onClientTick();
    // onDisconnected or the tick hook may have called disconnect, which leaves no host to flush.
    if (host_) {
        enet_host_flush(host_);
    }
    // The game's hooks may have changed the current level.
    if (currentLevel_) {
        currentLevel_->processRemovals();
    }
    // The window was closed: the server learns it at once.
    if (!isRunning() && connected_ && serverPeer_) {
        // The notice is sent immediately and raises no local event, so it does not depend on a
        // further tick, which a closing program may not run.
        enet_peer_disconnect_now(serverPeer_, 0);
    }
}

void NetworkedGame::serviceClientHost() {
    ENetEvent event;
    for (int result = enet_host_service(host_, &event, 0); result > 0;
         result = enet_host_check_events(host_, &event)) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            clientReceive(event);
            addBytesReceived(static_cast<uint32_t>(event.packet->dataLength));
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            // Cleared before the hook, because connect returns at once while this is true and a
            // reconnect from onDisconnected would not start.
            connected_ = false;
            // The game may start over with a fresh host right here.
            onDisconnected();
            // Leaves the loop without asking for more events: host_ may now be null, or a new host
            // whose events are for pollConnection.
            return;
        }
    }
}

// --- Client connection ----------------------------------------------------------

bool NetworkedGame::connect(const std::string& serverName, uint16_t port) {
    if (connected_) {
        return true;
    }
    ENetAddress address{};
    // Resolved before anything is torn down, so a name that fails leaves an earlier attempt as it
    // was. The lookup can block the calling thread.
    if (enet_address_set_host(&address, serverName.c_str()) != 0) {
        return false;
    }
    address.port = port;
    // The host of an earlier attempt goes: each attempt starts afresh.
    destroyHost();
    // Kept because startAttempt reads it again for each retry.
    address_ = address;
    // A null address means a host that accepts no connections, with a port picked by the system
    // and a single peer slot for the server.
    host_ = enet_host_create(nullptr, 1, ChannelCount, 0, 0);
    if (!host_) {
        reportFatal("An error occurred while trying to create client host.\n", FatalClientConnect);
    }
    if (enet_host_compress_with_range_coder(host_) < 0) {
        reportFatal("An error occurred while trying to enable network compression.\n", FatalClientConnect);
    }
    host_->maximumPacketSize = MaxPacketSize;
    attemptFailed_ = false;
    startAttempt();
    // Sends the connect request now instead of at the first pollConnection.
    enet_host_flush(host_);
    return true;
}

void NetworkedGame::disconnect() {
    if (role_ == NetworkRole::Server) {
        return;
    }
    // The notice has to go first: destroying the host drops its peers without telling the other
    // end.
    if (serverPeer_) {
        enet_peer_disconnect_now(serverPeer_, 0);
    }
    destroyHost();
    connected_ = false;
    attemptFailed_ = false;
}

void NetworkedGame::startAttempt() {
    serverPeer_ = enet_host_connect(host_, &address_, ChannelCount, 0);
    if (!serverPeer_) {
        reportFatal("An error occurred while initializing peer data.\n", FatalClientConnect);
    }
    // An attempt gives up sooner than a connection once it is up.
    enet_peer_timeout(serverPeer_, limits_.attemptTimeoutLimit, limits_.attemptTimeoutMinimumMs,
                      limits_.attemptTimeoutMaximumMs);
}

bool NetworkedGame::pollConnection() {
    if (connected_) {
        return true;
    }
    if (!host_) {
        return false;
    }
    ENetEvent event;
    // Takes at most one event per call. Whatever follows the connect event stays queued for
    // serviceClientHost, which takes over on the next update.
    if (enet_host_service(host_, &event, 0) <= 0) {
        return false;
    }
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
        connected_ = true;
        // The number the server gave this client: a client in server slot 3 reads 3 here, the same
        // value acceptPeer uses as its key and record id.
        ownPeerId_ = event.peer->outgoingPeerID;
        configurePeer(event.peer);
        // Several pings at the start give ENet early round-trip samples to work from.
        for (int i = 0; i < ConnectPings; ++i) {
            enet_peer_ping(event.peer);
        }
        const std::string hello = helloPayload();
        sendPacket(event.peer, HelloChannel, hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE);
        enet_host_flush(host_);
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        // Refused or timed out: try again on the same host.
        attemptFailed_ = true;
        startAttempt();
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        // ENet hands the packet over with the event, so it has to be freed even though its content
        // is ignored.
        enet_packet_destroy(event.packet);
    }
    return connected_;
}

// Null is allowed and leaves no level and no stage. Passing the level already shown deactivates it
// and activates it again.
void NetworkedGame::setCurrentLevel(Level* level) {
    if (currentLevel_) {
        currentLevel_->deactivate();
    }
    currentLevel_ = level;
    setStage(level ? level->stage() : nullptr);
    if (level) {
        level->activate();
    }
}

std::string NetworkedGame::helloPayload() {
    // The length is given explicitly because a string built from the literal "\0" would be empty.
    return std::string(1, '\0');
}

// --- Levels and transfers -------------------------------------------------------

void NetworkedGame::addLevel(Level* level) {
    // Only the pointer is stored. A second level with the same id takes the place of the first.
    levels_[static_cast<int32_t>(level->id())] = level;
}

Level* NetworkedGame::findLevel(int32_t id) const {
    auto it = levels_.find(id);
    return it == levels_.end() ? nullptr : it->second;
}

void NetworkedGame::queueTransfer(const LevelTransfer& transfer) {
    instance_->transfers_.push_back(transfer);
}

void NetworkedGame::processTransfers() {
    // Hooks run below may queue more; they are carried out in this pass.
    for (size_t i = 0; i < transfers_.size(); ++i) {
        // Copied because a transfer queued by a hook can reallocate the vector and leave a
        // reference dangling. The copy is made only when its turn comes, so an object cleared by
        // forgetObject in the meantime is seen as null.
        const LevelTransfer transfer = transfers_[i];
        carryOut(transfer);
    }
    transfers_.clear();
}

void NetworkedGame::carryOut(const LevelTransfer& transfer) {
    NetworkedObject* object = transfer.object;
    // Deleted since it was queued, or about to be: nothing to move.
    if (!object || object->isDead()) {
        return;
    }
    Level* target = findLevel(transfer.levelId);
    if (!target) {
        // An unknown level leaves the object where it is; the object only has its pending move
        // called off.
        object->cancelTransfer();
        return;
    }
    // Read before moveToLevel, which may change what level() returns.
    Level* previous = object->level();
    object->moveToLevel(target, transfer.spawnIndex);
    // An object in no level yet (a player made for a hello) is owned by its
    // transfer until it arrives.
    std::unique_ptr<NetworkedObject> moving;
    // Compared by pointer because another object could hold the same id in that level, and
    // detaching by id alone would move the wrong one.
    if (previous && previous->findObject(object->id()) == object) {
        moving = previous->detachObject(object->id());
    } else {
        moving.reset(object);
    }
    // The id is taken there: the object is freed, having left its level.
    if (!target->addObject(std::move(moving))) {
        return;
    }
    // The raw pointer is still good, as the target level owns the object now. A match here means
    // the object is a client's player, since takeObjectId hands out ids outside the peers' range;
    // other objects are done at this point.
    auto it = peers_.find(object->id());
    PeerRecord* record = it == peers_.end() ? nullptr : peerRecord(it->second);
    if (!record) {
        return;
    }
    ENetPeer* peer = it->second;
    if (previous) {
        previous->removePeer(peer);
    }
    target->addPeer(peer);
    // serverReceive finds the player through this field, so from here on the client's input goes
    // to the object in the new level.
    record->levelId = static_cast<int32_t>(target->id());
    PacketWriter writer;
    LevelChange{record->levelId, transfer.spawnIndex, transfer.layout}.encode(writer);
    // Must precede the level's objects: on this message the client switches level and clears it,
    // which would wipe out objects created earlier.
    sendPacket(peer, ObjectChannel, writer, ENET_PACKET_FLAG_RELIABLE);
    target->sendAllObjectsTo(peer);
}

// --- Sending --------------------------------------------------------------------

bool NetworkedGame::queuePacket(ENetPeer* peer, uint8_t channel, const void* data, size_t length,
                                uint32_t flags) {
    // No message is empty, and ENet's range coder would read the missing
    // data of an empty packet.
    if (!peer || length == 0) {
        return false;
    }
    ENetPacket* packet = enet_packet_create(data, length, flags);
    if (!packet) {
        return false;
    }
    if (enet_peer_send(peer, channel, packet) < 0) {
        // A refused packet stays with its creator.
        if (packet->referenceCount == 0) {
            enet_packet_destroy(packet);
        }
        return false;
    }
    return true;
}

bool NetworkedGame::sendPacket(ENetPeer* peer, uint8_t channel, const void* data, size_t length, uint32_t flags) {
    if (!queuePacket(peer, channel, data, length, flags)) {
        return false;
    }
    // Counts the payload as handed over, before compression and without ENet's own headers.
    addBytesSent(static_cast<uint32_t>(length));
    return true;
}

bool NetworkedGame::sendPacket(ENetPeer* peer, uint8_t channel, const PacketWriter& writer, uint32_t flags) {
    // A writer that ran out of room holds an incomplete message, so nothing is sent.
    if (writer.overflowed()) {
        return false;
    }
    return sendPacket(peer, channel, writer.data(), writer.length(), flags);
}

void NetworkedGame::broadcastPacket(uint8_t channel, const void* data, size_t length, size_t counted) {
    // Nothing empty, as for one peer.
    if (!host_ || length == 0) {
        return;
    }
    ENetPacket* packet = enet_packet_create(data, length, ENET_PACKET_FLAG_RELIABLE);
    if (!packet) {
        return;
    }
    // ENet frees the packet when no peer took it.
    enet_host_broadcast(host_, channel, packet);
    addBytesSent(static_cast<uint32_t>(peers_.size() * counted));
}

void NetworkedGame::sendToServer(const void* data, size_t length) {
    sendPacket(serverPeer_, EventChannel, data, length, ENET_PACKET_FLAG_RELIABLE);
}

void NetworkedGame::broadcast(const void* data, size_t length) {
    broadcastPacket(EventChannel, data, length, length);
}

void NetworkedGame::sendTo(const void* data, size_t length, ENetPeer* peer) {
    sendPacket(peer, EventChannel, data, length, ENET_PACKET_FLAG_RELIABLE);
}

void NetworkedGame::broadcastText(const std::string& text, uint8_t kind) {
    // The buffer is shared with sendText and overwritten by each text; that works because ENet
    // copies the bytes when the packet is created.
    if (TextMessage::encode(kind, text, textBuffer_)) {
        broadcastPacket(TextChannel, textBuffer_.data(), textBuffer_.size(), text.size());
    }
}

void NetworkedGame::sendText(const std::string& text, ENetPeer* peer) {
    // Goes through queuePacket, as sendPacket would add the encoded size to the count instead of
    // the bare text's.
    if (TextMessage::encode(0, text, textBuffer_) &&
        queuePacket(peer, TextChannel, textBuffer_.data(), textBuffer_.size(), ENET_PACKET_FLAG_RELIABLE)) {
        addBytesSent(static_cast<uint32_t>(text.size()));
    }
}

// --- Receiving ------------------------------------------------------------------

void NetworkedGame::serverReceive(const ENetEvent& event) {
    PeerRecord* record = peerRecord(event.peer);
    const uint8_t* data = event.packet->data;
    const size_t length = event.packet->dataLength;
    if (!record) {
        countDropped();
        return;
    }
    switch (event.channelID) {
    case StateChannel: {
        // Only the peer's own player takes its input, and only once it is in
        // the level its record names.
        Level* level = findLevel(record->levelId);
        NetworkedObject* player = level ? level->findObject(record->id) : nullptr;
        if (!player || !player->isPlayerControlled() || player->hasLocalAuthority()) {
            return;
        }
        if (!player->receiveInput(data, length)) {
            countDropped();
        }
        return;
    }
    case EventChannel:
        if (keptOrCounted(length > 0)) {
            onClientMessage(event.peer, data, length);
        }
        return;
    case HelloChannel:
        record->greeted = true;
        onClientHello(event.peer, data, length);
        return;
    case TextChannel: {
        const auto text = TextMessage::decode(data, length);
        if (keptOrCounted(text.has_value())) {
            onClientText(event.peer, text->text, text->length, text->kind);
        }
        return;
    }
    default:
        countDropped();
        return;
    }
}

void NetworkedGame::clientReceive(const ENetEvent& event) {
    const uint8_t* data = event.packet->data;
    const size_t length = event.packet->dataLength;
    switch (event.channelID) {
    case StateChannel: {
        // The object id fills the first four bytes and must be there before getU32 reads it;
        // checking the rest is left to receiveState.
        if (length < ObjectIdBytes) {
            countDropped();
            return;
        }
        // States of objects not (yet) known are lost, not kept.
        NetworkedObject* object = currentLevel_ ? currentLevel_->findObject(Wire::getU32(data)) : nullptr;
        if (object && !object->receiveState(data, length)) {
            countDropped();
        }
        return;
    }
    case EventChannel:
        if (keptOrCounted(length > 0)) {
            onServerMessage(data, length);
        }
        return;
    case ObjectChannel:
        receiveObjectMessage(data, length);
        return;
    case TextChannel: {
        const auto text = TextMessage::decode(data, length);
        if (keptOrCounted(text.has_value())) {
            onServerText(text->text, text->length, text->kind);
        }
        return;
    }
    default:
        countDropped();
        return;
    }
}

void NetworkedGame::receiveObjectMessage(const uint8_t* data, size_t length) {
    // The length alone selects the kind of message, so the three lengths must stay distinct; two
    // equal ones would not compile as case labels.
    switch (length) {
    case LevelChange::Length: {
        const auto message = LevelChange::decode(data, length);
        Level* level = message ? levelFromMessage(*message) : nullptr;
        // Only a message that fails to decode is counted. A valid one naming a level the game does
        // not know is passed over.
        if (!message) {
            countDropped();
        }
        if (level) {
            changeLevel(level);
        }
        return;
    }
    case ObjectCreate::Length: {
        const auto message = ObjectCreate::decode(data, length);
        if (!message) {
            countDropped();
            return;
        }
        // A second create for a held id would build an object no level takes.
        if (currentLevel_ && !currentLevel_->findObject(message->id)) {
            createObject(*message);
        }
        return;
    }
    case ObjectRemove::Length: {
        const auto message = ObjectRemove::decode(data, length);
        if (!message) {
            countDropped();
            return;
        }
        NetworkedObject* object = currentLevel_ ? currentLevel_->findObject(message->id) : nullptr;
        // A dead object is already on its way out, its effect played.
        if (object && !object->isDead()) {
            object->finalMove(*message);
            currentLevel_->removeObject(object);
        }
        return;
    }
    default:
        countDropped();
        return;
    }
}

void NetworkedGame::changeLevel(Level* level) {
    setCurrentLevel(level);
    // Whatever an earlier visit left behind goes; the server sends the
    // level's objects right after.
    level->clear();
}

// --- Accessors ------------------------------------------------------------------

void NetworkedGame::addBytesSent(uint32_t n) {
    if (instance_) {
        instance_->bytesSent_ += n;
    }
}

void NetworkedGame::addBytesReceived(uint32_t n) {
    if (instance_) {
        instance_->bytesReceived_ += n;
    }
}

PeerRecord* NetworkedGame::peerRecord(ENetPeer* peer) {
    // On the server, acceptPeer stores a PeerRecord in data. The role is checked because nothing
    // here does so on a client, where the cast would have no basis.
    if (!peer || !instance_ || instance_->role_ != NetworkRole::Server) {
        return nullptr;
    }
    return static_cast<PeerRecord*>(peer->data);
}

void NetworkedGame::countDropped() {
    if (instance_) {
        ++instance_->droppedPackets_;
    }
}

bool NetworkedGame::keptOrCounted(bool valid) {
    if (!valid) {
        countDropped();
    }
    return valid;
}

void NetworkedGame::setLocalPlayer(NetworkedObject* player) {
    instance_->localPlayer_ = player;
}

uint32_t NetworkedGame::takeObjectId() {
    ++objectIdCounter_;
    // Ids below the peer count are the players'.
    const uint32_t peerCount = static_cast<uint32_t>(playerCap_ > 0 ? playerCap_ : 0);
    // With a cap of 12 the first call steps to 1, which is a player's id, and jumps to 13; the
    // next gives 14. The test also catches the counter after it wraps round to 0.
    if (objectIdCounter_ < peerCount) {
        objectIdCounter_ += peerCount;
    }
    return objectIdCounter_;
}

void NetworkedGame::forgetObject(NetworkedObject* object) {
    NetworkedGame* game = instance_;
    // Objects may be deleted after the game is gone; nothing is left then that could point at
    // them.
    if (!game) {
        return;
    }
    if (game->localPlayer_ == object) {
        game->localPlayer_ = nullptr;
    }
    // Transfers are queued directly too, without the object's flag.
    for (LevelTransfer& transfer : game->transfers_) {
        if (transfer.object == object) {
            transfer.object = nullptr;
        }
    }
    auto it = game->records_.find(object->id());
    // The pointer is compared too, because the record found under this id may belong to a client
    // whose player is a different object.
    if (it != game->records_.end() && it->second->player == object) {
        it->second->player = nullptr;
    }
}

}  // namespace Kestrum
