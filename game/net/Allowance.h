#pragma once
// How often one player may make the server tell everyone something (a chat
// line, a ready toggle): a few times in a burst, then at a steady rate.
// What is over it is dropped, so one player cannot make the server relay a
// flood to everyone else. Counted in the network library's milliseconds.

#include <cstdint>

namespace CoglingGame {

class Allowance {
public:
    // burst at once, then one more every msPerUse.
    Allowance(uint32_t burst, uint32_t msPerUse);

    // True, and the use counted, when the player may have one at nowMs.
    bool take(uint32_t nowMs);

private:
    uint32_t msPerUse_;
    // Earned milliseconds, at most fullCredit_; a use costs msPerUse_.
    uint32_t fullCredit_;
    uint32_t credit_;
    uint32_t lastMs_ = 0;
    bool started_ = false;
};

}  // namespace CoglingGame
