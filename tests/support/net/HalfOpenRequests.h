#pragma once
// Connect requests whose handshake never completes, as a flood sends them:
// the host that sends them never reads the server's reply, so it never
// acknowledges it, and each request has a connect id of its own. Used
// against a server in this process or in another.

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>

namespace TestSupport {

class HalfOpenRequests {
public:
    // count requests at once to port on 127.0.0.1, from one port of the
    // local address from (any of 127.0.0.0/8 is the loopback device).
    HalfOpenRequests(uint16_t port, size_t count, const char* from = "127.0.0.1");
    // Without a word to the server, as from an address that never asked.
    ~HalfOpenRequests();
    HalfOpenRequests(const HalfOpenRequests&) = delete;
    HalfOpenRequests& operator=(const HalfOpenRequests&) = delete;

    // One more; once all of the host's peers are asking, it forgets its
    // oldest.
    void request();
    size_t sent() const { return sent_; }

private:
    ENetHost* host_ = nullptr;
    ENetAddress server_{};
    size_t sent_ = 0;
};

}  // namespace TestSupport
