#pragma once
// Host events made by hand, so a server's dispatch can be driven without
// sockets: a slot of the host "connects", sends or leaves. What the server
// sends to such a peer is refused by ENet and freed.

#include <enet/enet.h>

#include <cstdint>
#include <vector>

namespace TestSupport {

// The packet is the receiver's to destroy.
ENetEvent receiveEvent(ENetPeer* peer, uint8_t channel, const std::vector<uint8_t>& bytes);
ENetEvent connectEvent(ENetPeer* peer);
ENetEvent disconnectEvent(ENetPeer* peer);

}  // namespace TestSupport
