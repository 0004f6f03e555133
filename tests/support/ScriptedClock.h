#pragma once
// A clock that returns scripted times, one per reading, and ends the game's
// loop when the script runs out, so a loop test always ends by itself.

#include <vector>

#include "core/Clock.h"

namespace TestSupport {

class ScriptedClock : public Kestrum::Clock {
public:
    explicit ScriptedClock(std::vector<double> times) : times_(std::move(times)) {}

    double nowMs() override;
    void sleepMs(double ms) override;

    int readings() const { return readings_; }
    int sleeps() const { return static_cast<int>(sleptMs_.size()); }
    // What each sleep asked for, in order.
    const std::vector<double>& sleptMs() const { return sleptMs_; }

private:
    std::vector<double> times_;
    int readings_ = 0;
    std::vector<double> sleptMs_;
};

}  // namespace TestSupport
