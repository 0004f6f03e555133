// Feeds arbitrary packets on every channel, from up to four clients, into a
// fresh test server's dispatch, with connects, disconnects and whole ticks in
// between. The server must neither crash, leak nor touch memory it does not
// own, whatever arrives.
//
// Script records:  FF          one server tick
//                  FE s        client s connects
//                  FD s        client s disconnects
//                  c  s  n ..  a packet of n bytes from client s on channel c % 16

#include <cstdio>

#include "support/net/ByteFeed.h"
#include "net/Channels.h"
#include "support/net/TestGame.h"

namespace {

constexpr int32_t Clients = 4;
constexpr uint8_t Tick = 0xFF;
constexpr uint8_t Connect = 0xFE;
constexpr uint8_t Disconnect = 0xFD;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The console lines of connects and disconnects.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using TestSupport::TestGame;
    TestGame game(Kestrum::NetworkRole::Server, 0, Clients);
    // A client with its player in the lobby and one server object, so that
    // inputs and level ticks have something to act on.
    ENetPeer* first = game.connectFakePeer(0);
    game.deliverToServer(first, Kestrum::HelloChannel, {'f', 'u', 'z', 'z'});
    game.lobby().addObject(TestSupport::TestObject::thing(Kestrum::NetworkedObject::nextId(), &game.lobby(), true,
                                                          {1, 1, -1}, {0.01f, 0, 0}));
    game.update();

    TestSupport::ByteFeed feed(data, size);
    while (!feed.empty()) {
        const uint8_t tag = feed.next();
        if (tag == Tick) {
            game.update();
            continue;
        }
        ENetPeer* peer = &Kestrum::NetworkedGame::host()->peers[feed.next() % Clients];
        if (tag == Connect) {
            game.connectFakePeer(peer->incomingPeerID);
        } else if (tag == Disconnect) {
            game.disconnectFakePeer(peer);
        } else {
            const uint8_t channel = tag % 16;
            game.deliverToServer(peer, channel, feed.take(feed.next()));
        }
    }
    game.update();
    return 0;
}
