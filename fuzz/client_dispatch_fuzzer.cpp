// Feeds arbitrary packets on every channel into a fresh test client's
// dispatch, with whole client ticks in between. The client starts in the
// lobby; what arrives may create, move, correct and remove its objects,
// change its level or be garbage.
//
// Script records:  FF          one client tick
//                  c  n ..     a packet of n bytes on channel c % 16

#include "net/Channels.h"
#include "net/ObjectMessages.h"
#include "support/net/ByteFeed.h"
#include "support/net/Encoded.h"
#include "support/net/TestGame.h"

namespace {

constexpr uint8_t Tick = 0xFF;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using TestSupport::TestGame;
    TestGame game(Kestrum::NetworkRole::Client);
    game.deliverToClient(Kestrum::ObjectChannel, TestSupport::encoded(Kestrum::LevelChange{TestGame::LobbyId, 0, {}}));
    game.buttons = 0x0A;
    game.aimX = 1.0f;

    TestSupport::ByteFeed feed(data, size);
    while (!feed.empty()) {
        const uint8_t tag = feed.next();
        if (tag == Tick) {
            game.update();
            continue;
        }
        game.deliverToClient(tag % 16, feed.take(feed.next()));
    }
    game.update();
    return 0;
}
