/*
 * Time between calls refills a bucket of milliseconds, from which a line takes 500; a refusal
 * takes nothing.
 */
#include "chat/ChatAllowance.h"

#include <algorithm>

namespace CoglingGame {

bool ChatAllowance::take(uint32_t nowMs) {
    if (started_) {
        const uint32_t earned = nowMs - lastMs_;
        // Testing the gap first keeps the sum from overflowing.
        credit_ = earned >= FullCredit ? FullCredit : std::min(FullCredit, credit_ + earned);
    }
    started_ = true;
    lastMs_ = nowMs;
    if (credit_ < MsPerLine) {
        return false;
    }
    credit_ -= MsPerLine;
    return true;
}

}  // namespace CoglingGame
