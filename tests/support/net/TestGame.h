#pragma once
// The test game: a headless networked game of either role with two levels
// (1 lobby, 2 arena). Its server makes a player for every hello and moves it
// into the lobby; its client builds TestObjects from the create messages and
// sends its player's input. Everything the slots receive is kept for tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/NetworkedGame.h"
#include "support/net/TestLevel.h"
#include "support/net/TestObject.h"

namespace TestSupport {

class TestGame : public Kestrum::NetworkedGame {
public:
    static constexpr int32_t LobbyId = 1;
    static constexpr int32_t ArenaId = 2;

    // A client always has port 0 and cap 1, as the client program passes.
    explicit TestGame(Kestrum::NetworkRole role, int32_t port = 0, int32_t playerCap = 12);
    ~TestGame() override;

    TestLevel& lobby() { return *lobby_; }
    TestLevel& arena() { return *arena_; }

    // One tick, then afterTick.
    void update() override;
    std::function<void(TestGame&)> afterTick;

    // Client: the buttons and aim its local player reads, and its hello.
    uint8_t buttons = 0;
    float aimX = 0.0f;
    float aimY = 0.0f;
    std::string hello = "tester";
    // Client: ends the program in its next client tick, as a closed window does.
    bool leave = false;
    TestObject* localTestPlayer() const;

    // Packets handed to the dispatch as if the host had received them, and
    // server peers that exist only as slots of the host (never connected:
    // what is sent to them is refused and freed).
    void deliverToServer(ENetPeer* peer, uint8_t channel, const std::vector<uint8_t>& bytes);
    void deliverToClient(uint8_t channel, const std::vector<uint8_t>& bytes);
    ENetPeer* connectFakePeer(uint32_t slot);
    void disconnectFakePeer(ENetPeer* peer);

    // What arrived through the slots.
    std::vector<std::string> hellos;
    std::vector<std::vector<uint8_t>> clientMessages;
    std::vector<std::vector<uint8_t>> serverMessages;
    std::vector<std::pair<uint8_t, std::string>> clientTexts;
    std::vector<std::pair<uint8_t, std::string>> serverTexts;
    std::vector<uint32_t> createdIds;
    int clientsGone = 0;
    int disconnects = 0;

protected:
    void onClientMessage(ENetPeer* peer, const uint8_t* data, size_t length) override;
    void onServerMessage(const uint8_t* data, size_t length) override;
    void createObject(const Kestrum::ObjectCreate& message) override;
    void onClientTick() override;
    Kestrum::Level* levelFromMessage(const Kestrum::LevelChange& message) override;
    void onClientText(ENetPeer* peer, const char* text, size_t length, uint8_t kind) override;
    void onServerText(const char* text, size_t length, uint8_t kind) override;
    std::string helloPayload() override { return hello; }
    void onClientHello(ENetPeer* peer, const uint8_t* data, size_t length) override;
    void onClientDisconnected(ENetPeer* peer) override;
    void onDisconnected() override;

private:
    std::unique_ptr<TestLevel> lobby_;
    std::unique_ptr<TestLevel> arena_;
};

}  // namespace TestSupport
