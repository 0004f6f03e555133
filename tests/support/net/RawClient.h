#pragma once
// A bare ENet client on 127.0.0.1 for tests and the benchmark: it connects to
// a server in the same process, keeps every packet it receives, and sends
// whatever bytes a test gives it. The process's game object stays the server.

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TestSupport {

struct ReceivedPacket {
    uint8_t channel = 0;
    std::vector<uint8_t> bytes;
};

class RawClient {
public:
    RawClient();
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void connect(uint16_t port, const char* address = "127.0.0.1");
    // Handles whatever arrived; never waits.
    void service();
    void send(uint8_t channel, const std::vector<uint8_t>& bytes, uint32_t flags);
    void disconnectNow();

    bool isConnected() const { return connected_; }
    bool wasDisconnected() const { return disconnected_; }
    // The id the server knows this client by.
    uint32_t peerId() const { return peer_ ? peer_->outgoingPeerID : 0; }
    ENetPeer* peer() const { return peer_; }
    // The host's own counters are the bytes and packets on the wire.
    const ENetHost* host() const { return host_; }
    // Keeping packets can be turned off where only the byte count matters.
    bool keepPackets = true;
    std::vector<ReceivedPacket> received;
    uint64_t receivedBytes = 0;
    uint64_t receivedPackets = 0;
    uint64_t sentBytes = 0;

    // Packets on a channel with a given length, in arrival order.
    std::vector<ReceivedPacket> on(uint8_t channel, size_t length) const;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    bool disconnected_ = false;
};

}  // namespace TestSupport
