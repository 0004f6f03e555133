/*
 * Turns functions of time into sample buffers, overlays them and sets their final level.
 * Oscillators, filters and noise carry state from call to call, so they must be advanced once per
 * sample and in order, as render does. Buffers are then combined with mixAt, or with mixLooped
 * when the end has to run back into the start. For a one-shot sound, finished fades both ends and
 * hands the result to levelled, which picks its gain from shortTermLoudness.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "Sounds.h"

namespace AssetGen {

namespace {

constexpr float Pi = 3.14159265f;
constexpr float Rate = static_cast<float>(SampleRate);

// Correction that rounds off a jump at phase 0, where dt is the phase step per sample. It climbs
// from 0 to 1 in the last step before the wrap and from -1 back to 0 in the first step after it,
// so a saw at phase 0 gives 0 instead of -1.
float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

}  // namespace

int sampleCount(float seconds) { return static_cast<int>(std::lround(seconds * Rate)); }

float noteFrequency(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

float Noise::uniform() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>((state_ >> 8) & 0xFFFFFF) / 16777216.0f;
}

float Noise::white() { return uniform() * 2.0f - 1.0f; }

void Filter::step(float x, float cutoff, float resonance) {
    // The cutoff is capped at 8820 Hz, a fifth of the rate, so callers may sweep it higher without
    // making the filter blow up.
    const float f = 2.0f * std::sin(Pi * std::min(cutoff, Rate * 0.2f) / Rate);
    const float q = 1.0f / std::max(resonance, 0.5f);
    // Two half steps keep the filter stable up to a fifth of the rate.
    for (int i = 0; i < 2; ++i) {
        // The order matters: low takes the old band, high takes the new low, and band takes the
        // new high.
        low_ += 0.5f * f * band_;
        high_ = x - low_ - q * band_;
        band_ += 0.5f * f * high_;
    }
}

float Filter::lowpass(float x, float cutoff, float resonance) {
    step(x, cutoff, resonance);
    return low_;
}

float Filter::bandpass(float x, float cutoff, float resonance) {
    step(x, cutoff, resonance);
    return band_;
}

float Filter::highpass(float x, float cutoff, float resonance) {
    step(x, cutoff, resonance);
    return high_;
}

float Oscillator::advance(float frequency) {
    const float p = phase_;
    phase_ += frequency / Rate;
    // Subtracting the floor keeps the phase in one cycle even when a step is negative or longer
    // than a cycle.
    phase_ -= std::floor(phase_);
    return p;
}

float Oscillator::sine(float frequency) { return std::sin(2.0f * Pi * advance(frequency)); }

float Oscillator::saw(float frequency) {
    const float dt = frequency / Rate;
    const float p = advance(frequency);
    return 2.0f * p - 1.0f - polyBlep(p, dt);
}

float Oscillator::square(float frequency, float duty) {
    const float dt = frequency / Rate;
    const float p = advance(frequency);
    float v = p < duty ? 1.0f : -1.0f;
    v += polyBlep(p, dt);
    // The falling edge sits at phase duty, so the phase is shifted to put that edge at 0. With p
    // 0.1 and duty 0.5, q is -0.4 and wraps to 0.6.
    float q = p - duty;
    q -= std::floor(q);
    v -= polyBlep(q, dt);
    return v;
}

float Oscillator::triangle(float frequency) {
    const float p = advance(frequency);
    return 4.0f * std::fabs(p - 0.5f) - 1.0f;
}

float envelope(float t, float attack, float hold, float tau) {
    if (t < 0.0f) {
        return 0.0f;
    }
    if (t < attack) {
        return t / attack;
    }
    if (t < attack + hold) {
        return 1.0f;
    }
    return std::exp(-(t - attack - hold) / tau);
}

float gate(float t, float length, float attack, float release) {
    if (t < 0.0f || t > length) {
        return 0.0f;
    }
    const float a = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    const float r = release > 0.0f ? std::min(1.0f, (length - t) / release) : 1.0f;
    return std::min(a, r);
}

Samples render(float seconds, const std::function<float(float)>& f) {
    Samples s(static_cast<size_t>(sampleCount(seconds)));
    for (size_t i = 0; i < s.size(); ++i) {
        // Time comes from the index rather than a running sum, so rounding errors do not build up
        // over a long sound.
        s[i] = f(static_cast<float>(i) / Rate);
    }
    return s;
}

void mixAt(Samples& dst, const Samples& src, float startSeconds, float gain) {
    const size_t start = static_cast<size_t>(sampleCount(startSeconds));
    if (dst.size() < start + src.size()) {
        dst.resize(start + src.size(), 0.0f);
    }
    for (size_t i = 0; i < src.size(); ++i) {
        dst[start + i] += src[i] * gain;
    }
}

void mixLooped(Samples& loop, const Samples& src, float startSeconds, float gain) {
    const size_t n = loop.size();
    // The loop must not be empty, because its length is the divisor here. A start of 3.5 s in a 3
    // s loop lands at 0.5 s.
    const size_t start = static_cast<size_t>(sampleCount(startSeconds)) % n;
    for (size_t i = 0; i < src.size(); ++i) {
        loop[(start + i) % n] += src[i] * gain;
    }
}

void filterLooped(Samples& loop, const std::function<float(float)>& filter) {
    // The first pass drops its output and only brings the filter's state to what it would be at
    // the loop's end, so the callable must keep its state between calls.
    for (const float x : loop) {
        filter(x);
    }
    for (float& x : loop) {
        x = filter(x);
    }
}

float shortTermLoudness(const Samples& s) {
    const size_t window = static_cast<size_t>(sampleCount(0.05f)), hop = static_cast<size_t>(sampleCount(0.01f));
    double best = 0.0;
    for (size_t start = 0; start < s.size(); start += hop) {
        const size_t end = std::min(s.size(), start + window);
        double sum = 0.0;
        for (size_t i = start; i < end; ++i) {
            sum += static_cast<double>(s[i]) * s[i];
        }
        // Dividing by the full window even when the sound ends early makes very short sounds count
        // as quieter: 25 ms at a constant 1 measures about 0.71.
        best = std::max(best, sum / static_cast<double>(window));
    }
    return static_cast<float>(std::sqrt(best));
}

Samples levelled(Samples s, float loudness) {
    float top = 0.0f;
    for (const float x : s) {
        top = std::max(top, std::fabs(x));
    }
    const float current = shortTermLoudness(s);
    // Silent or empty input has no level to scale from and would divide by zero.
    if (top <= 0.0f || current <= 0.0f) {
        return s;
    }
    // The smaller gain wins. To go from 0.1 to 0.2 needs a gain of 2, but a peak of 0.6 allows
    // only about 1.48.
    const float k = std::min(loudness / current, PeakLimit / top);
    for (float& x : s) {
        x *= k;
    }
    return s;
}

Samples finished(Samples s, float loudness) {
    const size_t in = std::min<size_t>(8, s.size());
    for (size_t i = 0; i < in; ++i) {
        s[i] *= static_cast<float>(i + 1) / (in + 1);
    }
    const size_t out = std::min<size_t>(static_cast<size_t>(sampleCount(0.005f)), s.size());
    for (size_t i = 0; i < out; ++i) {
        // Counts back from the end, so the very last sample becomes exactly 0.
        s[s.size() - 1 - i] *= static_cast<float>(i) / out;
    }
    return levelled(std::move(s), loudness);
}

}  // namespace AssetGen
