// Feeds arbitrary packets on every channel, from up to four clients, into a
// fresh game server: the real game's handlers (hello, ready toggles, chat,
// departures, input to real players) behind the framework's dispatch. The
// server must neither crash, leak nor touch memory it does not own.
//
// Script records:  FF          one server tick
//                  FE s        client s connects
//                  FD s        client s disconnects
//                  c  s  n ..  a packet of n bytes from client s on channel c % 16

#include <cstdio>

#include "CoglingGame.h"
#include "net/Channels.h"
#include "support/net/ByteFeed.h"
#include "support/net/FakeEvents.h"

namespace {

constexpr int32_t Clients = 4;
constexpr uint8_t Tick = 0xFF;
constexpr uint8_t Connect = 0xFE;
constexpr uint8_t Disconnect = 0xFD;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The console lines of connects, names and departures.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace TestSupport;
    ::CoglingGame::CoglingGame game(0, Clients);
    game.init();
    ENetPeer* peers = Kestrum::NetworkedGame::host()->peers;
    // One player already in the lobby, so that input has someone to move.
    game.handleServerEvent(connectEvent(&peers[0]));
    game.handleServerEvent(receiveEvent(&peers[0], Kestrum::HelloChannel, {'f', 'u', 'z', 'z'}));
    game.update();

    ByteFeed feed(data, size);
    while (!feed.empty()) {
        const uint8_t tag = feed.next();
        if (tag == Tick) {
            game.update();
            continue;
        }
        ENetPeer* peer = &peers[feed.next() % Clients];
        if (tag == Connect) {
            game.handleServerEvent(connectEvent(peer));
        } else if (tag == Disconnect) {
            game.handleServerEvent(disconnectEvent(peer));
        } else {
            const uint8_t channel = tag % 16;
            game.handleServerEvent(receiveEvent(peer, channel, feed.take(feed.next())));
        }
    }
    game.update();
    return 0;
}
