#pragma once
// Clock of the headless server: no window library is available there.

#include <chrono>

#include "core/Clock.h"

namespace Kestrum {

class SteadyClock : public Clock {
public:
    double nowMs() override;
    void sleepMs(double ms) override;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace Kestrum
