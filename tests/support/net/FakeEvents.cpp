/*
 * Fills in ENet events by hand, each zeroed first so that fields not set here are null or 0.
 */
#include "support/net/FakeEvents.h"

namespace TestSupport {

ENetEvent receiveEvent(ENetPeer* peer, uint8_t channel, const std::vector<uint8_t>& bytes) {
    ENetEvent event{};
    event.type = ENET_EVENT_TYPE_RECEIVE;
    event.peer = peer;
    event.channelID = channel;
    // With flags 0 ENet copies the bytes, so the caller's vector may go once this returns.
    event.packet = enet_packet_create(bytes.data(), bytes.size(), 0);
    return event;
}

ENetEvent connectEvent(ENetPeer* peer) {
    ENetEvent event{};
    event.type = ENET_EVENT_TYPE_CONNECT;
    event.peer = peer;
    return event;
}

ENetEvent disconnectEvent(ENetPeer* peer) {
    ENetEvent event{};
    event.type = ENET_EVENT_TYPE_DISCONNECT;
    event.peer = peer;
    return event;
}

}  // namespace TestSupport
