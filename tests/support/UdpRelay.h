#pragma once
// A lossy, slow link on 127.0.0.1 between clients and a server: clients send
// to the relay's port, and each client's datagrams reach the server from a
// port of its own, so the server sees one address per client. Each direction
// drops a share of the datagrams and holds the rest for a delay with jitter
// (so they may overtake one another, as on a real path), drawn from a seeded
// generator of its own. A thread of its own moves the datagrams; it stops
// when the relay goes.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace TestSupport {

struct LinkDirection {
    double loss = 0.0;      // share of datagrams dropped, 0 to 1
    double delayMs = 0.0;   // mean one-way delay
    double jitterMs = 0.0;  // the delay is spread evenly over delayMs +- jitterMs
};

struct RelayCounts {
    uint64_t forwarded = 0;
    uint64_t dropped = 0;
};

class UdpRelay {
public:
    UdpRelay(uint16_t serverPort, LinkDirection toServer, LinkDirection toClients, uint32_t seed);
    ~UdpRelay();
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    // Where clients send; 0 when the relay could not open its socket.
    uint16_t port() const { return port_; }
    RelayCounts toServer() const { return {toServerForwarded_, toServerDropped_}; }
    // Every datagram to the server is lost for the span from now on.
    void cutToServer(std::chrono::milliseconds span);
    RelayCounts toClients() const { return {toClientsForwarded_, toClientsDropped_}; }

private:
    struct Worker;
    void run();

    uint16_t port_ = 0;
    std::unique_ptr<Worker> worker_;
    std::atomic<bool> stop_{false};
    // The steady clock's count until which the link to the server is cut.
    std::atomic<int64_t> cutUntil_{0};
    std::atomic<uint64_t> toServerForwarded_{0};
    std::atomic<uint64_t> toServerDropped_{0};
    std::atomic<uint64_t> toClientsForwarded_{0};
    std::atomic<uint64_t> toClientsDropped_{0};
    std::thread thread_;
};

}  // namespace TestSupport
