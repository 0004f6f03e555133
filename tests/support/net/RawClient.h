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
    // Sends from localAddress (any of 127.0.0.0/8 is the loopback device),
    // so the server sees another host.
    explicit RawClient(const char* localAddress);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // One attempt, with ENet's own time-outs; a new call starts another.
    void connect(uint16_t port, const char* address = "127.0.0.1");
    // As a player at the connect screen joins: each attempt gives up as the
    // game's does and the next one starts at once, also when the connection
    // drops before the caller says the client is in; every connection that
    // comes up sends hello as its hello.
    void joinRetrying(uint16_t port, const std::vector<uint8_t>& hello, const char* address = "127.0.0.1");
    void joined() { retrying_ = false; }
    // Connection attempts so far.
    uint32_t attempts() const { return attempts_; }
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
    void startAttempt();

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    ENetAddress server_{};
    bool connected_ = false;
    bool disconnected_ = false;
    bool retrying_ = false;
    std::vector<uint8_t> hello_;
    uint32_t attempts_ = 0;
};

}  // namespace TestSupport
