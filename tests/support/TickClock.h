#pragma once
// A clock that moves on by exactly one tick at every reading and never
// sleeps, so the game's loop runs one tick per pass as fast as it can; the
// game ends the loop itself.

#include "core/Clock.h"

namespace TestSupport {

class TickClock : public Kestrum::Clock {
public:
    double nowMs() override;
    void sleepMs(double) override {}

private:
    double now_ = 0.0;
};

}  // namespace TestSupport
