// Feeds arbitrary packets on every channel, from up to four clients, into a
// fresh test server's dispatch, with connects, disconnects and whole ticks in
// between. The server must neither crash, leak nor touch memory it does not
// own, whatever arrives.
//
// The script's records are playServerScript's (support/net/ServerScript.h).

#include <cstdio>

#include "net/Channels.h"
#include "support/net/ServerScript.h"
#include "support/net/TestGame.h"

namespace {

constexpr int32_t Clients = 4;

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
    game.lobby().addObject(std::unique_ptr<Kestrum::NetworkedObject>(TestSupport::TestObject::thing(
        Kestrum::NetworkedObject::nextId(), &game.lobby(), true, {1, 1, -1}, {0.01f, 0, 0})));
    game.update();

    TestSupport::playServerScript(game, Clients, data, size);
    return 0;
}
