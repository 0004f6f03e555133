#pragma once
// Keeps the server's peer slots for clients that are really joining. ENet
// gives a connect request a slot as soon as its first datagram arrives and
// keeps it until the handshake completes or times out (half a minute by its
// defaults), so a dozen datagrams from anywhere filled the server. A
// player's id is the slot it got, which its client learns from ENet itself:
// the slots stay the player cap. A slot held by an unfinished handshake is
// freed after a while; when the host is full, a new request may take the
// slot of an unfinished handshake or of a client that has not said hello,
// though not one that another address took only a moment ago: a steady
// flood from one address then holds at most the slot it has, and loses that
// to the next player.

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Kestrum {

class HandshakeSlots {
public:
    // Who asks, and the connect id by which ENet tells a resent request
    // from a new one.
    struct Request {
        ENetAddress from{};
        enet_uint32 connectId = 0;
    };

    // The datagram the host has just received, when it asks for a new
    // connection as ENet would read it.
    static std::optional<Request> connectRequest(const ENetHost& host);
    // A request ENet already holds a slot for: a resend, which ENet ignores.
    static bool isResent(const ENetHost& host, const Request& request);
    static bool isHalfOpen(const ENetPeer& peer);

    // Once per tick: notes who holds each slot since when, and resets the
    // handshakes that have taken limitMs or longer.
    void sweep(ENetHost* host, uint32_t nowMs, uint32_t limitMs);
    // For a new request: the slot to free for it when none is free, or null
    // (a slot is free, or the request must wait). Candidates are unfinished
    // handshakes and the connected peers canLetGo names; one that another
    // address has held for less than graceMs is spared.
    ENetPeer* slotToFree(ENetHost& host, const Request& request, uint32_t nowMs, uint32_t graceMs,
                         const std::function<bool(ENetPeer&)>& canLetGo);
    // The slot is about to be freed for the request, which ENet then puts
    // there; an address that takes its own slot again keeps its standing.
    void handOver(const ENetPeer& slot, const Request& request, uint32_t nowMs);
    // Silently: the request may come from an address that never asked.
    void reset(ENetPeer& peer);

    // Handshakes reset so far, and slots handed to a newer request.
    uint64_t resets() const { return resets_; }
    uint64_t handOvers() const { return handOvers_; }

private:
    struct Slot {
        bool held = false;
        enet_uint32 connectId = 0;
        uint32_t handshakeSinceMs = 0;
        // The address holding the slot, and since when it has, through
        // every request of its own that took the slot again.
        enet_uint32 holder = 0;
        uint32_t heldSinceMs = 0;
    };
    void note(const ENetHost& host, uint32_t nowMs);

    std::vector<Slot> slots_;
    uint64_t resets_ = 0;
    uint64_t handOvers_ = 0;
};

}  // namespace Kestrum
