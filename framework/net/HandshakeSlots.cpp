/*
 * Decides, while the host is still looking at a datagram, which peer slot a new connect request
 * may take. NetworkedGame's intercept hook parses the raw bytes with connectRequest, drops
 * resends, asks slotToFree for a victim, and calls handOver before it frees the peer, so that ENet
 * finds the slot empty when it reads the same datagram. A sweep each tick resets handshakes that
 * overran their limit. Both paths first run note, which brings the per-slot records in line with
 * ENet's peers; times are unsigned milliseconds whose differences survive a wrap of the clock.
 */
#include "net/HandshakeSlots.h"

#include <enet/protocol.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <map>

namespace Kestrum {

namespace {

constexpr size_t ShortHeaderSize = offsetof(ENetProtocolHeader, sentTime);

bool sameAddress(const ENetAddress& a, const ENetAddress& b) {
    return a.host == b.host && a.port == b.port;
}

// Host and port in one 48-bit key. The cast comes before the shift, which would otherwise push the
// host's upper bits out of 32.
uint64_t addressKey(const ENetAddress& address) {
    return static_cast<uint64_t>(address.host) << 16 | address.port;
}

// Who pays for a request, best first; a peer that may not go has none.
enum class Standing { OwnAttempt, SeveralSlots, SameHost, OtherHost, Spared };

}  // namespace

bool HandshakeSlots::isHalfOpen(const ENetPeer& peer) {
    // The server's side of a handshake waiting for the client's reply.
    return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT;
}

std::optional<HandshakeSlots::Request> HandshakeSlots::connectRequest(const ENetHost& host) {
    const uint8_t* data = host.receivedData;
    const size_t length = host.receivedDataLength;
    if (!data || length < ShortHeaderSize) {
        return std::nullopt;
    }
    // The header's first field, big-endian: flags, session and peer id.
    const uint16_t field = static_cast<uint16_t>((data[0] << 8) | data[1]);
    // A first field of 0x8FFF is the sent-time flag plus peer id 0xFFF, the id a sender uses
    // before it has been given one. Any other id belongs to an existing connection.
    const uint16_t peerId = field & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        return std::nullopt;
    }
    // The header is 2 bytes, or 4 with the sent time; a checksum adds 4 more. An offset that
    // differs from ENet's would misread the command.
    size_t headerSize = (field & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader) : ShortHeaderSize;
    if (host.checksum) {
        headerSize += sizeof(enet_uint32);
    }
    if (length < headerSize) {
        return std::nullopt;
    }
    const uint8_t* commands = data + headerSize;
    size_t commandsLength = length - headerSize;
    // Clients compress even their connect requests.
    std::array<uint8_t, ENET_PROTOCOL_MAXIMUM_MTU> plain;
    if (field & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) {
        if (!host.compressor.context || !host.compressor.decompress) {
            return std::nullopt;
        }
        // A failed decompression yields length 0, which the size check below turns away.
        commandsLength = host.compressor.decompress(host.compressor.context, commands, commandsLength, plain.data(),
                                                    plain.size() - headerSize);
        commands = plain.data();
    }
    // ENet admits a new peer only for a connect command that comes first.
    ENetProtocolConnect connect;
    if (commandsLength < sizeof connect) {
        return std::nullopt;
    }
    // Copied out because the command may lie unaligned in the datagram.
    std::memcpy(&connect, commands, sizeof connect);
    const enet_uint32 channelCount = ENET_NET_TO_HOST_32(connect.channelCount);
    if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT ||
        channelCount < ENET_PROTOCOL_MINIMUM_CHANNEL_COUNT || channelCount > ENET_PROTOCOL_MAXIMUM_CHANNEL_COUNT) {
        return std::nullopt;
    }
    // ENet keeps the connect id in network order, as it came.
    return Request{host.receivedAddress, connect.connectID};
}

bool HandshakeSlots::isResent(const ENetHost& host, const Request& request) {
    // ENet's own test for a request it has already taken.
    for (size_t i = 0; i < host.peerCount; ++i) {
        const ENetPeer& peer = host.peers[i];
        if (peer.state != ENET_PEER_STATE_DISCONNECTED && peer.state != ENET_PEER_STATE_CONNECTING &&
            sameAddress(peer.address, request.from) && peer.connectID == request.connectId) {
            return true;
        }
    }
    return false;
}

// Must run before slots_ is indexed, since it sizes the table. A record whose connect id still
// matches keeps its times; a changed id starts both afresh.
void HandshakeSlots::note(const ENetHost& host, uint32_t nowMs) {
    slots_.resize(host.peerCount);
    for (size_t i = 0; i < host.peerCount; ++i) {
        const ENetPeer& peer = host.peers[i];
        Slot& slot = slots_[i];
        if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
            slot = Slot{};
        } else if (!slot.held || slot.connectId != peer.connectID) {
            // A connection that took the slot without being handed it.
            slot = Slot{true, peer.connectID, nowMs, peer.address.host, nowMs};
        }
    }
}

void HandshakeSlots::sweep(ENetHost* host, uint32_t nowMs, uint32_t limitMs) {
    if (!host) {
        return;
    }
    note(*host, nowMs);
    for (size_t i = 0; i < host->peerCount; ++i) {
        ENetPeer& peer = host->peers[i];
        if (isHalfOpen(peer) && nowMs - slots_[i].handshakeSinceMs >= limitMs) {
            reset(peer);
        }
    }
}

ENetPeer* HandshakeSlots::slotToFree(ENetHost& host, const Request& request, uint32_t nowMs, uint32_t graceMs,
                                     const std::function<bool(ENetPeer&)>& canLetGo) {
    note(host, nowMs);
    std::map<uint64_t, int> slotsPerAddress;
    for (size_t i = 0; i < host.peerCount; ++i) {
        if (host.peers[i].state == ENET_PEER_STATE_DISCONNECTED) {
            return nullptr;
        }
        // Counts every peer, including those that may not go, so the lookup below always finds its
        // address.
        ++slotsPerAddress[addressKey(host.peers[i].address)];
    }
    ENetPeer* best = nullptr;
    Standing bestStanding = Standing::Spared;
    uint32_t bestHeldMs = 0;
    for (size_t i = 0; i < host.peerCount; ++i) {
        ENetPeer& peer = host.peers[i];
        const bool mayGo = isHalfOpen(peer) || (peer.state == ENET_PEER_STATE_CONNECTED && canLetGo(peer));
        if (!mayGo) {
            continue;
        }
        const uint32_t heldMs = nowMs - slots_[i].heldSinceMs;
        Standing standing = Standing::Spared;
        if (sameAddress(peer.address, request.from)) {
            // The requester's own earlier attempt: its host has given up on it.
            standing = Standing::OwnAttempt;
        } else if (slotsPerAddress.find(addressKey(peer.address))->second > 1) {
            // No player's client holds two slots.
            standing = Standing::SeveralSlots;
        } else if (heldMs < graceMs) {
            // Maybe a player half-way through joining over a slow link.
            continue;
        } else {
            standing = peer.address.host == request.from.host ? Standing::SameHost : Standing::OtherHost;
        }
        // The lower standing wins, then the longer hold: with a grace of 1000 ms, a slot the
        // requester's host held for 1500 ms goes before a stranger's held for 9000. The first
        // candidate always beats Spared, even at 0 ms.
        if (standing < bestStanding || (standing == bestStanding && heldMs > bestHeldMs)) {
            best = &peer;
            bestStanding = standing;
            bestHeldMs = heldMs;
        }
    }
    return best;
}

void HandshakeSlots::handOver(const ENetPeer& slot, const Request& request, uint32_t nowMs) {
    if (slot.incomingPeerID >= slots_.size()) {
        return;
    }
    Slot& record = slots_[slot.incomingPeerID];
    // Compares the host without the port, so asking again from a new port doesn't renew the grace.
    // Taken at 1000 and again at 1800, the slot still counts as held since 1000; only the
    // handshake's time restarts.
    const uint32_t heldSinceMs = record.held && record.holder == request.from.host ? record.heldSinceMs : nowMs;
    // Stores the new connect id ahead of ENet, so the next note recognises the connection and
    // keeps heldSinceMs.
    record = Slot{true, request.connectId, nowMs, request.from.host, heldSinceMs};
    ++handOvers_;
}

void HandshakeSlots::reset(ENetPeer& peer) {
    enet_peer_reset(&peer);
    ++resets_;
}

}  // namespace Kestrum
