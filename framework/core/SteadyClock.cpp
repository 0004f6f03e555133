/*
 * Counts from construction on a monotonic clock, so changing the system time cannot make elapsed
 * time jump.
 */
#include "core/SteadyClock.h"

#include <thread>

namespace Kestrum {

double SteadyClock::nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
}

void SteadyClock::sleepMs(double ms) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

}  // namespace Kestrum
