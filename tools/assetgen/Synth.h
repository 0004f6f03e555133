#pragma once
// Building blocks of the synthesized sounds: deterministic noise, oscillators,
// filters, envelopes and mixing, all at the one sample rate. Loops are built
// circularly (events wrap round the end, filters run over the loop twice), so
// a loop's last sample leads into its first without a seam.

#include <cstdint>
#include <functional>
#include <vector>

namespace AssetGen {

using Samples = std::vector<float>;

int sampleCount(float seconds);
float noteFrequency(int midi);  // 69 = A4 = 440 Hz

class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float white();  // -1 to 1
    float uniform();  // 0 to 1

private:
    uint32_t state_;
};

// Two-pole state-variable filter (Chamberlin form, stable for the cutoffs used).
class Filter {
public:
    float lowpass(float x, float cutoff, float resonance = 0.7f);
    float bandpass(float x, float cutoff, float resonance = 0.7f);
    float highpass(float x, float cutoff, float resonance = 0.7f);

private:
    void step(float x, float cutoff, float resonance);
    float low_ = 0.0f, band_ = 0.0f, high_ = 0.0f;
};

// Phase-accumulating oscillator; the frequency may change every sample.
class Oscillator {
public:
    explicit Oscillator(float phase = 0.0f) : phase_(phase) {}
    float sine(float frequency);
    float saw(float frequency);       // band-limited with polyBLEP
    float square(float frequency, float duty = 0.5f);
    float triangle(float frequency);

private:
    float advance(float frequency);
    float phase_;
};

// Attack, hold at 1, then exponential decay with time constant tau.
float envelope(float t, float attack, float hold, float tau);
// Linear attack, sustain, linear release over a note of the given length.
float gate(float t, float length, float attack, float release);

// Renders seconds of sound from a function of the sample index's time.
Samples render(float seconds, const std::function<float(float)>& f);
// Adds src × gain into dst from sample start, growing dst when needed.
void mixAt(Samples& dst, const Samples& src, float startSeconds, float gain = 1.0f);
// Adds src × gain into a loop buffer, wrapping past its end.
void mixLooped(Samples& loop, const Samples& src, float startSeconds, float gain = 1.0f);
// A linear filter run over a loop as a periodic signal (one warm-up pass).
void filterLooped(Samples& loop, const std::function<float(float)>& filter);
// Loudness as the ear takes it for short sounds: the highest RMS over any
// 50 ms window.
float shortTermLoudness(const Samples& s);
// Scales to the given short-term loudness, but never past PeakLimit.
constexpr float PeakLimit = 0.89f;
Samples levelled(Samples s, float loudness);
// A one-shot sound's final form: a fade-in of a few samples (well under a
// millisecond, so the sound still starts at once) and a short fade-out
// against clicks, then levelled.
Samples finished(Samples s, float loudness);

}  // namespace AssetGen
