#include "support/TickClock.h"

namespace TestSupport {

namespace {

// A hair over 1/60 s, so float rounding never leaves a pass without its tick.
constexpr double StepMs = 1000.0 / 60.0 + 0.01;

}  // namespace

double TickClock::nowMs() {
    const double now = now_;
    now_ += StepMs;
    return now;
}

}  // namespace TestSupport
