#include "support/net/HalfOpenRequests.h"

#include <algorithm>

#include "net/Channels.h"

namespace TestSupport {

HalfOpenRequests::HalfOpenRequests(uint16_t port, size_t count, const char* from) {
    ENetAddress local{};
    if (enet_address_set_host_ip(&local, from) != 0) {
        return;
    }
    host_ = enet_host_create(&local, std::max<size_t>(count, 1), Kestrum::ChannelCount, 0, 0);
    enet_address_set_host_ip(&server_, "127.0.0.1");
    server_.port = port;
    for (size_t i = 0; i < count; ++i) {
        request();
    }
}

HalfOpenRequests::~HalfOpenRequests() {
    if (host_) {
        enet_host_destroy(host_);
    }
}

void HalfOpenRequests::request() {
    if (!host_) {
        return;
    }
    // ENet takes the first free peer: the one just forgotten.
    ENetPeer& oldest = host_->peers[sent_ % host_->peerCount];
    if (oldest.state != ENET_PEER_STATE_DISCONNECTED) {
        enet_peer_reset(&oldest);
    }
    enet_host_connect(host_, &server_, Kestrum::ChannelCount, 0);
    enet_host_flush(host_);
    ++sent_;
}

}  // namespace TestSupport
