#pragma once
// How long a client may take over each step of joining the server, and the
// time-outs ENet applies to a connection once it is up. The defaults are the
// program's; tests shorten them where they wait for them.

#include <cstdint>

namespace Kestrum {

struct ConnectionLimits {
    // A connect request whose handshake has not completed holds its slot no
    // longer than this; any slot of such a request goes to a newer one when
    // the host is full.
    uint32_t handshakeMs = 5000;
    // A connected client that has not said hello by then is disconnected.
    uint32_t helloMs = 3000;
    // After the loop dropped a stall, input that piled up meanwhile is the
    // server's doing: backlogs are trimmed rather than their clients dropped.
    uint32_t stallGraceTicks = 60;
    // ENet drops a peer once a reliable command has been resent until its
    // retransmission time-out reached timeoutLimit times the first one and
    // nothing was acknowledged for timeoutMinimumMs, or nothing was
    // acknowledged for timeoutMaximumMs. A limit of 32 takes six losses of
    // the same command in a row: on a link with 5 % loss each way that is
    // about one in a million pings, where a limit of 5 (four losses) dropped
    // players within minutes.
    uint32_t timeoutLimit = 32;
    uint32_t timeoutMinimumMs = 5000;
    uint32_t timeoutMaximumMs = 30000;
};

}  // namespace Kestrum
