#include "support/net/RawClient.h"

#include "net/Channels.h"
#include "net/ConnectionLimits.h"

namespace TestSupport {

RawClient::RawClient() : RawClient(nullptr) {}

RawClient::RawClient(const char* localAddress) {
    ENetAddress local{};
    if (localAddress && enet_address_set_host_ip(&local, localAddress) != 0) {
        return;
    }
    host_ = enet_host_create(localAddress ? &local : nullptr, 1, Kestrum::ChannelCount, 0, 0);
    if (host_) {
        enet_host_compress_with_range_coder(host_);
    }
}

RawClient::~RawClient() {
    if (host_) {
        enet_host_destroy(host_);
    }
}

void RawClient::connect(uint16_t port, const char* server) {
    if (!host_) {
        return;
    }
    if (enet_address_set_host(&server_, server) != 0) {
        return;
    }
    server_.port = port;
    startAttempt();
}

void RawClient::joinRetrying(uint16_t port, const std::vector<uint8_t>& hello, const char* server) {
    retrying_ = true;
    hello_ = hello;
    connect(port, server);
}

void RawClient::startAttempt() {
    connected_ = false;
    disconnected_ = false;
    peer_ = enet_host_connect(host_, &server_, Kestrum::ChannelCount, 0);
    if (peer_ && retrying_) {
        const Kestrum::ConnectionLimits limits;
        enet_peer_timeout(peer_, limits.attemptTimeoutLimit, limits.attemptTimeoutMinimumMs,
                          limits.attemptTimeoutMaximumMs);
    }
    ++attempts_;
    enet_host_flush(host_);
}

void RawClient::service() {
    if (!host_) {
        return;
    }
    ENetEvent event;
    for (int result = enet_host_service(host_, &event, 0); result > 0;
         result = enet_host_check_events(host_, &event)) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            connected_ = true;
            if (retrying_) {
                // Up, it takes the game's time-outs of a connection.
                const Kestrum::ConnectionLimits limits;
                enet_peer_timeout(peer_, limits.timeoutLimit, limits.timeoutMinimumMs, limits.timeoutMaximumMs);
                send(Kestrum::HelloChannel, hello_, ENET_PACKET_FLAG_RELIABLE);
            }
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (retrying_) {
                startAttempt();
                break;
            }
            connected_ = false;
            disconnected_ = true;
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            ++receivedPackets;
            receivedBytes += event.packet->dataLength;
            if (keepPackets) {
                received.push_back({event.channelID, std::vector<uint8_t>(event.packet->data,
                                                                          event.packet->data + event.packet->dataLength)});
            }
            enet_packet_destroy(event.packet);
            break;
        default:
            break;
        }
    }
}

void RawClient::send(uint8_t channel, const std::vector<uint8_t>& bytes, uint32_t flags) {
    if (!peer_) {
        return;
    }
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    // ENet takes ownership only of a packet it accepts, so a refused one is freed here and left
    // out of sentBytes.
    if (enet_peer_send(peer_, channel, packet) < 0) {
        enet_packet_destroy(packet);
    } else {
        sentBytes += bytes.size();
    }
    enet_host_flush(host_);
}

void RawClient::disconnectNow() {
    if (peer_ && connected_) {
        // ENet raises no local event for this, so connected_ is cleared by hand and
        // wasDisconnected() does not change.
        enet_peer_disconnect_now(peer_, 0);
        connected_ = false;
    }
}

std::vector<ReceivedPacket> RawClient::on(uint8_t channel, size_t length) const {
    std::vector<ReceivedPacket> result;
    for (const auto& packet : received) {
        if (packet.channel == channel && packet.bytes.size() == length) {
            result.push_back(packet);
        }
    }
    return result;
}

}  // namespace TestSupport
