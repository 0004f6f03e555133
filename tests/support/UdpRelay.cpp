#include "support/UdpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <queue>
#include <random>
#include <vector>

namespace TestSupport {

namespace {

using Clock = std::chrono::steady_clock;

// Above the largest UDP payload, so recvfrom never cuts a datagram short.
constexpr size_t MaxDatagram = 65536;
// Longest wait in poll, which also bounds how long an idle thread takes to notice stop_.
constexpr int IdlePollMs = 5;

sockaddr_in loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// Non-blocking, because run() reads each socket until recvfrom fails; a blocking one would hang
// the thread there. Port 0 lets the kernel assign one.
int openSocket() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in address = loopback(0);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

uint16_t portOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

// The port fills the low 16 bits and the IPv4 address the 32 above them, so two different senders
// never share a key. Both stay in network byte order, as the key is only compared.
uint64_t keyOf(const sockaddr_in& address) {
    return (static_cast<uint64_t>(address.sin_addr.s_addr) << 16) | address.sin_port;
}

}  // namespace

struct UdpRelay::Worker {
    struct Held {
        Clock::time_point due;
        uint64_t order;
        int fd;
        sockaddr_in to;
        std::vector<uint8_t> bytes;
        // With std::greater the queue's top is the earliest due datagram. Equal due times fall
        // back to arrival order, so jitter is what lets datagrams overtake one another.
        bool operator>(const Held& other) const {
            return due != other.due ? due > other.due : order > other.order;
        }
    };
    struct Client {
        sockaddr_in address;
        int upstream;
    };

    sockaddr_in server{};
    LinkDirection toServer;
    LinkDirection toClients;
    std::mt19937 random;
    int listener = -1;
    std::map<uint64_t, Client> clients;
    std::priority_queue<Held, std::vector<Held>, std::greater<Held>> held;
    uint64_t order = 0;

    ~Worker() {
        for (auto& entry : clients) {
            close(entry.second.upstream);
        }
        if (listener >= 0) {
            close(listener);
        }
    }

    // Dropped or held for its delay; true when it was held.
    bool pass(const LinkDirection& link, int fd, const sockaddr_in& to, const uint8_t* data, size_t length) {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        // Draws start at 0, so a loss of 0 drops nothing.
        if (unit(random) < link.loss) {
            return false;
        }
        // Maps a draw from 0..1 to -1..1 and scales it by the jitter: with delayMs 50, jitterMs 20
        // and a draw of 0.75 the delay is 50 + 0.5 * 20 = 60 ms. A jitter larger than the delay
        // could go below zero, hence the floor.
        const double delay = std::max(0.0, link.delayMs + (unit(random) * 2.0 - 1.0) * link.jitterMs);
        const auto due = Clock::now() + std::chrono::microseconds(static_cast<int64_t>(delay * 1000.0));
        held.push(Held{due, order++, fd, to, std::vector<uint8_t>(data, data + length)});
        return true;
    }

    void sendDue() {
        const auto now = Clock::now();
        while (!held.empty() && held.top().due <= now) {
            // A reference into the queue, valid only until the pop, so the send has to come first.
            const Held& next = held.top();
            sendto(next.fd, next.bytes.data(), next.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&next.to),
                   sizeof next.to);
            held.pop();
        }
    }

    int pollTimeoutMs() const {
        if (held.empty()) {
            return IdlePollMs;
        }
        // Rounds down to whole milliseconds: a datagram due in 0.4 ms gives 0, and the loop polls
        // without waiting until it is due. An overdue one is negative and clamps to 0 too; poll
        // would take a negative timeout as endless.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(held.top().due - Clock::now());
        return static_cast<int>(std::clamp<int64_t>(wait.count(), 0, IdlePollMs));
    }
};

UdpRelay::UdpRelay(uint16_t serverPort, LinkDirection toServer, LinkDirection toClients, uint32_t seed)
    : worker_(std::make_unique<Worker>()) {
    worker_->server = loopback(serverPort);
    worker_->toServer = toServer;
    worker_->toClients = toClients;
    worker_->random.seed(seed);
    worker_->listener = openSocket();
    if (worker_->listener < 0) {
        return;
    }
    port_ = portOf(worker_->listener);
    // Started last, since run() reads the worker's fields without a lock.
    thread_ = std::thread([this] { run(); });
}

void UdpRelay::cutToServer(std::chrono::milliseconds span) {
    cutUntil_ = (Clock::now() + span).time_since_epoch().count();
}

UdpRelay::~UdpRelay() {
    // The thread must have ended before the worker and its sockets go. Without a listener it was
    // never started, so there is nothing to join. Datagrams still held are discarded.
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

void UdpRelay::run() {
    Worker& w = *worker_;
    std::vector<uint8_t> buffer(MaxDatagram);
    std::vector<pollfd> fds;
    std::vector<uint64_t> owners;
    while (!stop_) {
        fds.assign(1, pollfd{w.listener, POLLIN, 0});
        owners.assign(1, 0);
        for (const auto& [key, client] : w.clients) {
            fds.push_back(pollfd{client.upstream, POLLIN, 0});
            owners.push_back(key);
        }
        poll(fds.data(), fds.size(), w.pollTimeoutMs());
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & POLLIN)) {
                continue;
            }
            for (;;) {
                sockaddr_in from{};
                socklen_t fromLength = sizeof from;
                const ssize_t n = recvfrom(fds[i].fd, buffer.data(), buffer.size(), 0,
                                           reinterpret_cast<sockaddr*>(&from), &fromLength);
                if (n < 0) {
                    break;
                }
                if (i == 0) {
                    // A client's datagram: it leaves from that client's own port.
                    auto it = w.clients.find(keyOf(from));
                    if (it == w.clients.end()) {
                        const int upstream = openSocket();
                        if (upstream < 0) {
                            continue;
                        }
                        it = w.clients.emplace(keyOf(from), Worker::Client{from, upstream}).first;
                    }
                    const bool cut = Clock::now().time_since_epoch().count() < cutUntil_;
                    const bool held = !cut && w.pass(w.toServer, it->second.upstream, w.server, buffer.data(),
                                                     static_cast<size_t>(n));
                    ++(held ? toServerForwarded_ : toServerDropped_);
                } else {
                    const Worker::Client& client = w.clients.at(owners[i]);
                    const bool held =
                        w.pass(w.toClients, w.listener, client.address, buffer.data(), static_cast<size_t>(n));
                    ++(held ? toClientsForwarded_ : toClientsDropped_);
                }
            }
        }
        w.sendDue();
    }
}

}  // namespace TestSupport
