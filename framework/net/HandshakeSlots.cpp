#include "net/HandshakeSlots.h"

#include <enet/protocol.h>

namespace Kestrum {

bool HandshakeSlots::isHalfOpen(const ENetPeer& peer) {
    // The server's side of a handshake waiting for the client's reply.
    return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT;
}

bool HandshakeSlots::isConnectRequest(const uint8_t* data, size_t length) {
    if (!data || length < 2) {
        return false;
    }
    // The header's first field, big-endian: flags, session and peer id.
    const uint16_t field = static_cast<uint16_t>((data[0] << 8) | data[1]);
    const uint16_t peerId = field & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    return peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID;
}

void HandshakeSlots::sweep(ENetHost* host, uint32_t nowMs, uint32_t limitMs) {
    if (!host) {
        return;
    }
    slots_.resize(host->peerCount);
    for (size_t i = 0; i < host->peerCount; ++i) {
        ENetPeer& peer = host->peers[i];
        Slot& slot = slots_[i];
        if (!isHalfOpen(peer)) {
            slot.pending = false;
            continue;
        }
        // A slot reused by a newer request starts its own time.
        if (!slot.pending || slot.connectId != peer.connectID) {
            slot = Slot{true, peer.connectID, nowMs};
            continue;
        }
        if (nowMs - slot.sinceMs >= limitMs) {
            reset(peer);
        }
    }
}

bool HandshakeSlots::makeRoom(ENetHost* host) {
    if (!host) {
        return false;
    }
    slots_.resize(host->peerCount);
    ENetPeer* oldest = nullptr;
    uint32_t oldestSince = 0;
    bool oldestTimed = false;
    for (size_t i = 0; i < host->peerCount; ++i) {
        ENetPeer& peer = host->peers[i];
        if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
            return true;
        }
        if (!isHalfOpen(peer)) {
            continue;
        }
        // One that began after the last sweep has no time yet: the newest.
        const Slot& slot = slots_[i];
        const bool timed = slot.pending && slot.connectId == peer.connectID;
        const bool older = timed && (!oldestTimed || static_cast<int32_t>(slot.sinceMs - oldestSince) < 0);
        if (!oldest || older) {
            oldest = &peer;
            oldestTimed = timed;
            oldestSince = timed ? slot.sinceMs : 0;
        }
    }
    if (!oldest) {
        return false;
    }
    reset(*oldest);
    return true;
}

void HandshakeSlots::reset(ENetPeer& peer) {
    // Silently: the request may come from an address that never asked.
    slots_[peer.incomingPeerID].pending = false;
    enet_peer_reset(&peer);
    ++resets_;
}

}  // namespace Kestrum
