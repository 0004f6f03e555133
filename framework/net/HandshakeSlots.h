#pragma once
// Keeps connect requests that never complete from holding the server's peer
// slots. ENet gives a request a slot as soon as its first datagram arrives
// and keeps it until the handshake completes or times out (half a minute by
// its defaults), so a dozen datagrams from anywhere filled the server. A
// player's id is the slot it got, which its client learns from ENet itself:
// the slots stay the player cap, and a slot held by an unfinished handshake
// is freed after a few seconds, or at once for a newer request when the
// host is full.

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kestrum {

class HandshakeSlots {
public:
    // Once per tick: notes when each slot's handshake began and resets those
    // that have taken limitMs or longer.
    void sweep(ENetHost* host, uint32_t nowMs, uint32_t limitMs);
    // For a connect request about to be handled: when no slot is free, the
    // slot of the oldest unfinished handshake is reset so the request gets
    // it. False when nothing could be freed.
    bool makeRoom(ENetHost* host);
    // A datagram addressed to no peer yet: a connect request, or noise.
    static bool isConnectRequest(const uint8_t* data, size_t length);
    static bool isHalfOpen(const ENetPeer& peer);

    // Handshakes reset so far.
    uint64_t resets() const { return resets_; }

private:
    struct Slot {
        bool pending = false;
        enet_uint32 connectId = 0;
        uint32_t sinceMs = 0;
    };
    void reset(ENetPeer& peer);

    std::vector<Slot> slots_;
    uint64_t resets_ = 0;
};

}  // namespace Kestrum
