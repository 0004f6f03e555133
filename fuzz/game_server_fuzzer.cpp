// Feeds arbitrary packets on every channel, from up to four clients, into a
// fresh game server: the real game's handlers (hello, ready toggles, chat,
// departures, input to real players) behind the framework's dispatch. The
// server must neither crash, leak nor touch memory it does not own. The
// player readied by a script starts a match and is sent into the fight, so
// that hostile input meets the fight level's enemies, bombs and shots.
//
// The script's records are playServerScript's (support/net/ServerScript.h).

#include <cstdio>

#include "CoglingGame.h"
#include "net/Channels.h"
#include "support/net/FakeEvents.h"
#include "support/net/ServerScript.h"

namespace {

constexpr int32_t Clients = 4;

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

    TestSupport::playServerScript(game, Clients, data, size);
    return 0;
}
