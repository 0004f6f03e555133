/*
 * Decodes the script record by record and turns each into a call on the game. The host must exist,
 * and clients must lie between 1 and its peer count, since it is the divisor that picks the slot.
 */
#include "support/net/ServerScript.h"

#include "net/NetworkedGame.h"
#include "support/net/ByteFeed.h"
#include "support/net/FakeEvents.h"

namespace TestSupport {

namespace {
constexpr uint8_t Tick = 0xFF;
constexpr uint8_t Connect = 0xFE;
constexpr uint8_t Disconnect = 0xFD;
}  // namespace

void playServerScript(Kestrum::NetworkedGame& game, int32_t clients, const uint8_t* data, size_t size) {
    ENetPeer* peers = Kestrum::NetworkedGame::host()->peers;
    ByteFeed feed(data, size);
    while (!feed.empty()) {
        const uint8_t tag = feed.next();
        if (tag == Tick) {
            game.update();
            continue;
        }
        ENetPeer* peer = &peers[feed.next() % clients];
        if (tag == Connect) {
            game.handleServerEvent(connectEvent(peer));
        } else if (tag == Disconnect) {
            game.handleServerEvent(disconnectEvent(peer));
        } else {
            // With two clients, 12 01 03 AA BB CC gives slot 1 a 3-byte packet on channel 18 % 16
            // = 2.
            game.handleServerEvent(receiveEvent(peer, static_cast<uint8_t>(tag % 16), feed.take(feed.next())));
        }
    }
    game.update();
}

}  // namespace TestSupport
