/*
 * Fills the framework's slots with the least a playable game needs and records what passes through
 * them. On the server, a hello fills in the peer's record, makes its player and queues the move
 * into the lobby. On the client, a create message becomes a TestObject in the current level; the
 * one that is the client's own player reads the test's buttons and aim in its local step, and the
 * client tick sends that input. The deliver and fake-peer methods enter the same dispatch without
 * network traffic.
 */
#include "support/net/TestGame.h"

#include <algorithm>
#include <cstring>

#include "net/ObjectMessages.h"
#include "support/net/FakeEvents.h"

namespace TestSupport {

namespace {

constexpr size_t MaxNameLength = 31;

}  // namespace

TestGame::TestGame(Kestrum::NetworkRole role, int32_t port, int32_t playerCap)
    : NetworkedGame("", true, role == Kestrum::NetworkRole::Client ? 0 : port,
                    role == Kestrum::NetworkRole::Client ? 1 : playerCap, role),
      lobby_(std::make_unique<TestLevel>(LobbyId, true)),
      arena_(std::make_unique<TestLevel>(ArenaId, true)) {
    // The game gets plain pointers; lobby_ and arena_ keep the ownership.
    addLevel(lobby_.get());
    addLevel(arena_.get());
}

// The levels go while the networked game still stands: their objects tell
// it they are gone.
TestGame::~TestGame() {
    lobby_.reset();
    arena_.reset();
}

void TestGame::update() {
    NetworkedGame::update();
    if (afterTick) {
        afterTick(*this);
    }
}

void TestGame::deliverToServer(ENetPeer* peer, uint8_t channel, const std::vector<uint8_t>& bytes) {
    handleServerEvent(receiveEvent(peer, channel, bytes));
}

void TestGame::deliverToClient(uint8_t channel, const std::vector<uint8_t>& bytes) {
    const ENetEvent event = receiveEvent(serverPeer(), channel, bytes);
    clientReceive(event);
    // Here the packet is freed by the caller after clientReceive has read it, while
    // deliverToServer leaves that to handleServerEvent.
    enet_packet_destroy(event.packet);
}

ENetPeer* TestGame::connectFakePeer(uint32_t slot) {
    if (!host() || slot >= host()->peerCount) {
        return nullptr;
    }
    ENetPeer* peer = &host()->peers[slot];
    handleServerEvent(connectEvent(peer));
    return peer;
}

void TestGame::disconnectFakePeer(ENetPeer* peer) {
    handleServerEvent(disconnectEvent(peer));
}

TestObject* TestGame::localTestPlayer() const {
    // The cast holds because createObject passes only TestObjects to setLocalPlayer; a null player
    // stays null.
    return static_cast<TestObject*>(localPlayer());
}

void TestGame::onClientMessage(ENetPeer*, const uint8_t* data, size_t length) {
    clientMessages.emplace_back(data, data + length);
}

void TestGame::onServerMessage(const uint8_t* data, size_t length) {
    serverMessages.emplace_back(data, data + length);
}

void TestGame::createObject(const Kestrum::ObjectCreate& message) {
    Kestrum::Level* level = currentLevel();
    const uint8_t type = static_cast<uint8_t>(message.typeId);
    // A player is this client's own when its object id equals the client's peer id, which works
    // because onClientHello gives each player its peer record's id.
    const bool local = type == TestObject::PlayerType && message.id == ownPeerId();
    TestObject* object =
        TestObject::make(type, message.id, message.owner, level, local, message.state, message.position,
                         message.velocity);
    if (local) {
        // The hook reads the members at each step, so a test can change buttons or aim between
        // ticks.
        object->onLocalStep = [this](TestObject&, Kestrum::StateRecord& record) {
            record.state = buttons;
            record.aimX = aimX;
            record.aimY = aimY;
        };
    }
    // The level has taken the object by now, so after a refusal it may be gone and must not be
    // touched. Only an accepted object is listed in createdIds or becomes the local player.
    if (!level->addObject(std::unique_ptr<Kestrum::NetworkedObject>(object))) {
        return;
    }
    createdIds.push_back(message.id);
    if (local) {
        setLocalPlayer(object);
    }
}

void TestGame::onClientTick() {
    if (leave) {
        quit();
    }
    TestObject* player = localTestPlayer();
    if (player && player->hasInputChanged()) {
        Kestrum::NetworkedObject::sendLocalInput(serverPeer());
        player->clearSendFlags();
    }
}

Kestrum::Level* TestGame::levelFromMessage(const Kestrum::LevelChange& message) {
    return findLevel(message.levelId);
}

void TestGame::onClientText(ENetPeer*, const char* text, size_t length, uint8_t kind) {
    clientTexts.emplace_back(kind, std::string(text, length));
}

void TestGame::onServerText(const char* text, size_t length, uint8_t kind) {
    serverTexts.emplace_back(kind, std::string(text, length));
}

void TestGame::onClientHello(ENetPeer* peer, const uint8_t* data, size_t length) {
    Kestrum::PeerRecord* record = peerRecord(peer);
    if (!record) {
        return;
    }
    const char* text = reinterpret_cast<const char*>(data);
    const size_t cut = std::min(length, MaxNameLength);
    // The payload need not end in a zero, so the search for one stops at the cut: 40 bytes without
    // a zero give a 31-character name, and an empty hello gives an empty name without reading
    // data.
    record->name.assign(text, cut ? strnlen(text, cut) : 0);
    record->levelId = LobbyId;
    hellos.push_back(record->name);
    // A second hello from the same client makes no second player.
    if (record->player) {
        return;
    }
    TestObject* player = TestObject::player(record->id, lobby_.get(), false, lobby_->spawn);
    record->player = player;
    player->queueLevelTransfer(LobbyId, {});
}

void TestGame::onClientDisconnected(ENetPeer*) {
    ++clientsGone;
}

void TestGame::onDisconnected() {
    ++disconnects;
    // The connection can end before the client has entered a level.
    if (currentLevel()) {
        currentLevel()->clear();
    }
}

}  // namespace TestSupport
