#pragma once
// How long a client may take over each step of joining the server, and the
// time-outs ENet applies to a connection once it is up. The defaults are the
// program's; tests shorten them where they wait for them.

#include <cstdint>

namespace Kestrum {

struct ConnectionLimits {
    // A connect request whose handshake has not completed holds its slot no
    // longer than this. ENet sends its reply at 0, 0.5, 1.5, 3.5 and 7.5 s
    // (each wait twice the last, from its default round trip of 0.5 s), and
    // a client that got any of them counts itself connected: the limit gives
    // the fifth a slow round trip before the slot is taken back.
    uint32_t handshakeMs = 10000;
    // A connected client that has not said hello by then is disconnected.
    uint32_t helloMs = 3000;
    // When the host is full, a new request may take the slot of an
    // unfinished handshake or of a client yet to say hello, but not one that
    // another address took less than this ago: a player joining over a slow
    // link gets through its handshake and hello before a flood's next
    // request, and a flood's slot is a player's a moment later.
    uint32_t joinGraceMs = 1000;
    // After the loop dropped a stall, input that piled up meanwhile is the
    // server's doing: backlogs are trimmed rather than their clients dropped.
    uint32_t stallGraceTicks = 60;
    // ENet drops a peer once a reliable command has been resent until its
    // retransmission time-out reached timeoutLimit times the first one and
    // nothing was acknowledged for timeoutMinimumMs, or nothing was
    // acknowledged for timeoutMaximumMs. A limit of 32 takes six losses of
    // the same command in a row: on a link with 5 % loss each way that is
    // about one in a million pings, where a limit of 5 (four losses) dropped
    // players within minutes. The server also lets go a peer it heard
    // nothing from for timeoutMaximumMs, which ENet only checks now and then.
    uint32_t timeoutLimit = 32;
    uint32_t timeoutMinimumMs = 5000;
    uint32_t timeoutMaximumMs = 30000;
    // A connection attempt gives up as it always has (limit 5, 3 to 8 s), so
    // the connect screen soon tells a player that nobody answers.
    uint32_t attemptTimeoutLimit = 5;
    uint32_t attemptTimeoutMinimumMs = 3000;
    uint32_t attemptTimeoutMaximumMs = 8000;
};

}  // namespace Kestrum
