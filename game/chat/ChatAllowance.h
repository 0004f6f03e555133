#pragma once
// How much one player may chat: a few lines in a burst, then a steady rate
// no person types. Lines beyond it are dropped by the server, so one player
// cannot make it relay a flood to everyone else. Counted in the network
// library's milliseconds.

#include <cstdint>

namespace CoglingGame {

class ChatAllowance {
public:
    static constexpr uint32_t BurstLines = 5;
    // One more line every half second: two a second.
    static constexpr uint32_t MsPerLine = 500;

    // True, and the line counted, when the player may send a line at nowMs.
    bool take(uint32_t nowMs);

private:
    static constexpr uint32_t FullCredit = BurstLines * MsPerLine;
    // Earned milliseconds, at most FullCredit; a line costs MsPerLine.
    uint32_t credit_ = FullCredit;
    uint32_t lastMs_ = 0;
    bool started_ = false;
};

}  // namespace CoglingGame
