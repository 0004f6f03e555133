/*
 * Credit grows with the time between calls, and a granted use spends some of it; a refusal spends
 * none.
 */
#include "net/Allowance.h"

#include <algorithm>

namespace CoglingGame {

Allowance::Allowance(uint32_t burst, uint32_t msPerUse)
    : msPerUse_(msPerUse), fullCredit_(burst * msPerUse), credit_(fullCredit_) {}

bool Allowance::take(uint32_t nowMs) {
    if (started_) {
        // Unsigned subtraction keeps this right when the millisecond clock wraps past zero.
        const uint32_t earned = nowMs - lastMs_;
        credit_ = earned >= fullCredit_ ? fullCredit_ : std::min(fullCredit_, credit_ + earned);
    }
    started_ = true;
    lastMs_ = nowMs;
    if (credit_ < msPerUse_) {
        return false;
    }
    credit_ -= msPerUse_;
    return true;
}

}  // namespace CoglingGame
