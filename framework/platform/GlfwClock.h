#pragma once
// Clock of the client: the window library's timer.

#include "core/Clock.h"

namespace Kestrum {

class GlfwClock : public Clock {
public:
    double nowMs() override;
    void sleepMs(double ms) override;
};

}  // namespace Kestrum
