#pragma once
// What the server knows about one connected client: created on connect,
// hung on the ENet peer's data pointer, deleted on disconnect.

#include <cstdint>
#include <string>

namespace Kestrum {

class NetworkedObject;

struct PeerRecord {
    uint32_t id = 0;           // the peer's incoming peer id, also its player's network id
    int32_t levelId = 0;       // the level the player is in; 0 until the hello
    NetworkedObject* player = nullptr;  // cleared when the player object is deleted
    uint8_t ready = 0;
    std::string name;
    // The client said hello (its first hello reached the game), and when it
    // connected, in ENet's milliseconds: one that stays silent is let go.
    bool greeted = false;
    uint32_t connectedAtMs = 0;
    // Match statistics, kept by the game.
    uint32_t shotsFired = 0;
    uint32_t hits = 0;
    uint32_t damageDealt = 0;
    uint32_t kills = 0;
    uint32_t powerups = 0;
    uint32_t deaths = 0;
    uint32_t damageTaken = 0;
};

}  // namespace Kestrum
