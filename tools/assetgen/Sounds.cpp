// The game's sounds, synthesized. Each is levelled to a short-term loudness
// chosen so that they sit together: big explosions loudest, jingles, hits and
// chimes in the middle, the music loops under them, menu blips and the
// frequent shot ticks quietest; no peak goes past 0.89 of full scale. Sounds that the game restarts often (hurt, miss, enemy3,
// flame) have their attack in the first millisecond.

#include "Sounds.h"

#include <algorithm>
#include <cmath>

#include "Synth.h"

namespace AssetGen {

namespace {

constexpr float Pi = 3.14159265f;

// ---- Voices -------------------------------------------------------------

// Struck metal: inharmonic partials, the higher ones dying faster.
Samples bell(float f, float seconds, float tau, float brightness = 1.0f) {
    // Brightness scales the upper three partials and leaves the fundamental alone.
    const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float amps[] = {1.0f, 0.5f * brightness, 0.25f * brightness, 0.12f * brightness};
    // The last fifth fades out, so a bell cut short does not click.
    const float fadeFrom = seconds * 0.8f;
    return render(seconds, [&, f, tau, seconds, fadeFrom](float t) {
        float v = 0.0f;
        for (int i = 0; i < 4; ++i) {
            // Partial i decays with tau / (1 + i): for tau = 0.4 the time constants are 0.4, 0.2,
            // 0.133 and 0.1 s, so the tone turns purer as it rings.
            v += amps[i] * std::sin(2.0f * Pi * f * ratios[i] * t) * std::exp(-t * (1.0f + i) / tau);
        }
        const float fade = t < fadeFrom ? 1.0f : std::max(0.0f, (seconds - t) / (seconds - fadeFrom));
        return v * std::min(1.0f, t / 0.001f) * fade;
    });
}

// Brass: detuned saws through a lowpass that opens with the note.
Samples brass(float f, float length, float bright = 1.0f, float vibrato = 0.0f, float glide = 0.0f) {
    Oscillator a(0.0f), b(0.37f);
    Filter lp;
    const float release = 0.07f;
    // The oscillators are given a frequency but no time, so they carry their phase from call to
    // call. That is why the closure holds its own copies and is mutable. The result is longer than
    // asked: a length of 0.35 yields 0.42 s with the release.
    return render(length + release, [=](float t) mutable {
        const float env = gate(t, length + release, 0.025f, release + 0.02f);
        // The vibrato deepens over the first 0.3 s, so short notes hardly show it.
        const float vib = 1.0f + vibrato * std::sin(2.0f * Pi * 5.5f * t) * std::min(1.0f, t / 0.3f);
        // The pitch starts to sag at 60 % of the length and has lost the full glide share by the
        // end of the release: glide 0.04 ends at 0.96 f.
        const float bend = 1.0f - glide * std::max(0.0f, (t - length * 0.6f) / (length * 0.4f + release));
        const float freq = f * vib * bend;
        // The two saws sit 0.3 % above and below the note. At 440 Hz that is 441.32 and 438.68 Hz,
        // a slow beat of about 2.6 per second.
        const float raw = 0.5f * a.saw(freq * 1.003f) + 0.5f * b.saw(freq * 0.997f);
        // The cutoff follows the note's frequency, so low and high notes keep a similar colour. At
        // bright = 1 it opens from 1.5 to 6.5 times the frequency within 60 ms, and closes again
        // as env falls.
        const float cutoff = freq * (1.5f + 5.0f * bright * std::min(1.0f, t / 0.06f) * env);
        return lp.lowpass(raw, cutoff, 0.9f) * env;
    });
}

// Chip blip: a soft square.
Samples blip(float f, float length, float duty = 0.25f) {
    Oscillator o;
    Filter lp;
    return render(length, [=](float t) mutable {
        return lp.lowpass(o.square(f, duty), 5000.0f) * gate(t, length, 0.002f, 0.015f);
    });
}

Samples kick() {
    Oscillator o;
    return render(0.32f, [=](float t) mutable {
        // The pitch drops from 138 Hz towards 48 Hz within a few hundredths of a second, which
        // gives the beat its punch.
        const float f = 48.0f + 90.0f * std::exp(-t / 0.035f);
        return o.sine(f) * envelope(t, 0.001f, 0.01f, 0.11f);
    });
}

Samples snare(float gain, uint32_t seed) {
    Noise n(seed);
    Oscillator o;
    Filter bp, hp;
    return render(0.2f, [=](float t) mutable {
        const float rattle = bp.bandpass(n.white(), 2400.0f, 0.8f) + 0.35f * hp.highpass(n.white(), 5000.0f);
        const float body = o.sine(190.0f) * envelope(t, 0.001f, 0.0f, 0.03f);
        // The body dies faster (0.03) than the rattle (0.055), so the hit starts with a pitch and
        // ends as noise.
        return gain * (rattle * envelope(t, 0.001f, 0.005f, 0.055f) * 1.4f + body * 0.6f);
    });
}

// A noise burst whose lowpass glides from one cutoff to another, with a
// falling sine boom under it and crackles.
Samples explosion(float seconds, float boomFrom, float boomTo, float boomTau, float cutFrom, float cutTo,
                  float noiseTau, int crackles, uint32_t seed) {
    Noise n(seed);
    Filter lp, lp2;
    Oscillator boom;
    Samples s = render(seconds, [=](float t) mutable {
        // With the large explosion's values (3000 to 180, noiseTau 0.45) the time constant is 0.36
        // s, and the cutoff at that moment is about 180 + 2820 × 0.37 = 1220 Hz.
        const float cutoff = cutTo + (cutFrom - cutTo) * std::exp(-t / (noiseTau * 0.8f));
        // Two lowpasses in series cut the highs more steeply than one would.
        const float rumble = lp2.lowpass(lp.lowpass(n.white(), cutoff, 0.6f), cutoff * 1.2f, 0.6f);
        const float f = boomTo + (boomFrom - boomTo) * std::exp(-t / 0.08f);
        const float low = boom.sine(f) * envelope(t, 0.002f, 0.01f, boomTau);
        return 1.3f * rumble * envelope(t, 0.002f, 0.02f, noiseTau) + 0.8f * low;
    });
    // Crackle positions come from their own generator, derived from the seed, so changing the
    // number of crackles leaves the rumble's noise as it was.
    Noise place(seed * 7u + 3u);
    for (int i = 0; i < crackles; ++i) {
        // With uniform() between 0 and 1, crackles in a one-second explosion fall between 0.04 and
        // 0.64 s. The gain below shrinks with that time, so late ones tend to be softer.
        const float at = 0.04f + place.uniform() * seconds * 0.6f;
        const float gain = 0.5f * (1.0f - at / seconds) * (0.5f + place.uniform());
        Filter hp;
        // A new seed per crackle keeps the clicks of one explosion from being identical.
        Noise c(seed + 100u + static_cast<uint32_t>(i));
        mixAt(s, render(0.004f, [&](float t) { return hp.highpass(c.white(), 1800.0f) * (1.0f - t / 0.004f); }), at,
              gain);
    }
    // Fixes the length at the requested seconds, whatever the mixing above did to it.
    s.resize(static_cast<size_t>(sampleCount(seconds)));
    return s;
}

Samples chord(std::initializer_list<int> notes, const std::function<Samples(float)>& voice) {
    Samples out;
    for (const int n : notes) {
        // Dividing by the number of notes keeps a chord near the level of a single voice, so
        // callers pass gains above 1 to lift it. An empty list returns empty samples.
        mixAt(out, voice(noteFrequency(n)), 0.0f, 1.0f / static_cast<float>(notes.size()));
    }
    return out;
}

// ---- Bird calls ----------------------------------------------------------

Samples tweets(float base, int count) {
    const float syllable = 0.05f, gap = 0.07f;
    Oscillator o;
    return render(count * (syllable + gap), [=](float t) mutable {
        // Time within the current slot of 0.12 s; three tweets therefore take 0.36 s.
        const float local = std::fmod(t, syllable + gap);
        if (local > syllable) {
            return 0.0f;
        }
        const float f = base + base * 0.6f * (local / syllable);
        // The squared sine is zero at both ends of a syllable, so it meets the silent gap without
        // a click.
        const float env = std::pow(std::sin(Pi * local / syllable), 2.0f);
        return (o.sine(f) + 0.12f * std::sin(4.0f * Pi * f * t)) * env;
    });
}

Samples warble(float base) {
    Oscillator o;
    const float length = 0.36f;
    return render(length, [=](float t) mutable {
        // The pitch swings 450 Hz either way 19 times a second while its centre climbs 300 Hz over
        // the call.
        const float f = base + 450.0f * std::sin(2.0f * Pi * 19.0f * t) + 300.0f * (t / length);
        return o.sine(f) * gate(t, length, 0.03f, 0.12f);
    });
}

Samples peeoo(float base) {
    Oscillator o;
    return render(0.5f, [=](float t) mutable {
        float f, env;
        if (t < 0.18f) {
            f = base * (1.0f - 0.12f * t / 0.18f);
            env = std::pow(std::sin(Pi * t / 0.18f), 1.5f);
        } else if (t > 0.24f) {
            // u must stay within 0 to 1, so 0.24 + 0.26 has to match the rendered 0.5 s. Beyond 1
            // the sine turns negative, and raising that to the power 1.5 gives NaN.
            const float u = (t - 0.24f) / 0.26f;
            f = base * (0.82f - 0.2f * u);
            env = std::pow(std::sin(Pi * u), 1.5f);
        } else {
            f = base;
            env = 0.0f;
        }
        return o.sine(f) * env;
    });
}

}  // namespace

// ---- Loops ----------------------------------------------------------------

Samples marchLoop() {
    // Four bars of a minor-key march at 120 beats a minute: bass drum, snare
    // with a roll into the repeat, oom-pah tuba and brass, and a bugle tune.
    const float beat = 0.5f;
    // The buffer gets its full 8 s before anything is mixed in. The last roll stroke starts at
    // 7.875 s and lasts 0.2 s, past the end, which is why this function uses mixLooped and not
    // mixAt.
    Samples loop(static_cast<size_t>(sampleCount(16 * beat)), 0.0f);
    // Roots, fifths and stabs are indexed by bar and must change together. Each fifth is seven
    // note numbers above its root (38 and 45), and the stabs spell the chords minor, minor, major,
    // minor.
    const int roots[4] = {38, 43, 45, 38};
    const int fifths[4] = {45, 50, 52, 45};
    const int stabs[4][3] = {{62, 65, 69}, {55, 58, 62}, {57, 61, 64}, {62, 65, 69}};
    // Goes up with each snare hit, so all 24 strokes, 16 in the bars and 8 in the roll, get noise
    // of their own.
    uint32_t seed = 1;
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = bar * 4 * beat;
        mixLooped(loop, kick(), t0, 0.9f);
        mixLooped(loop, kick(), t0 + 2 * beat, 0.75f);
        mixLooped(loop, snare(0.55f, seed++), t0 + beat);
        mixLooped(loop, snare(0.55f, seed++), t0 + 3 * beat);
        // Soft strokes a quarter beat ahead of the next kick, at about a third of the main snare's
        // gain.
        mixLooped(loop, snare(0.18f, seed++), t0 + 1.75f * beat);
        mixLooped(loop, snare(0.18f, seed++), t0 + 3.75f * beat);
        mixLooped(loop, brass(noteFrequency(roots[bar]), 0.35f, 0.4f), t0, 0.55f);
        mixLooped(loop, brass(noteFrequency(fifths[bar]), 0.35f, 0.4f), t0 + 2 * beat, 0.5f);
        for (const float at : {1.0f, 3.0f}) {
            for (const int n : stabs[bar]) {
                mixLooped(loop, brass(noteFrequency(n), 0.14f, 0.6f), t0 + at * beat, 0.12f);
            }
        }
    }
    // The roll leading back to the top.
    for (int i = 0; i < 8; ++i) {
        // Strokes run from beat 14 to 15.75 while the gain climbs from 0.15 to 0.5. They are laid
        // over the last bar's regular snare hits.
        mixLooped(loop, snare(0.15f + 0.05f * i, seed++), (14.0f + i * 0.25f) * beat);
    }
    // Each row holds start beat, length in beats and note number.
    const float tune[][3] = {{0, 1, 74},   {1, 0.5f, 74},   {1.5f, 0.5f, 77}, {2, 1, 81},  {3, 1, 77},
                             {4, 1, 79},   {5, 0.5f, 77},   {5.5f, 0.5f, 76}, {6, 1, 74},  {7, 1, 70},
                             {8, 1, 76},   {9, 0.5f, 73},   {9.5f, 0.5f, 76}, {10, 1.5f, 81}, {11.5f, 0.5f, 79},
                             {12, 1, 77},  {13, 1, 76},     {14, 1.8f, 74}};
    for (const auto& n : tune) {
        // Brass adds a 0.07 s release, so 0.06 s is taken off here to let neighbours just touch: a
        // half-beat note sounds for 0.25 - 0.06 + 0.07 = 0.26 s and overlaps the next by 0.01 s.
        mixLooped(loop, brass(noteFrequency(static_cast<int>(n[2])), n[1] * beat - 0.06f, 1.0f, 0.006f), n[0] * beat,
                  0.3f);
    }
    Filter dc;
    // Filtering comes before levelling, so that what the highpass removes does not count towards
    // the loudness.
    filterLooped(loop, [&](float x) { return dc.highpass(x, 25.0f); });
    return levelled(loop, 0.18f);
}

Samples birdsongLoop() {
    // A breeze and a dozen birds of three kinds over ten seconds.
    const float length = 10.0f;
    Samples loop(static_cast<size_t>(sampleCount(length)), 0.0f);
    Noise wind(77);
    for (float& x : loop) {
        x = wind.white();
    }
    Filter a, b;
    // The wind is filtered before the birds are mixed in, so their calls keep their highs.
    filterLooped(loop, [&](float x) { return b.lowpass(a.lowpass(x, 420.0f), 420.0f); });
    for (size_t i = 0; i < loop.size(); ++i) {
        const float t = static_cast<float>(i) / SampleRate;
        // The breeze swells between 0.1 and 0.5 of its level every 5 s. Two whole swells fit into
        // the 10 s loop, so its end meets its start; another length needs a period that divides
        // it.
        loop[i] *= 0.5f * (0.6f + 0.4f * std::sin(2.0f * Pi * t / 5.0f));
    }
    // The fixed seed gives the same birds on each run. Draws are taken in sequence, so adding or
    // removing one changes all the birds after it, including the extra draw for the tweet count.
    Noise pick(2024);
    for (int i = 0; i < 13; ++i) {
        // Slots are 0.77 s apart and the random shift is at most 0.5 s, so birds stay in order
        // without sounding evenly spaced.
        const float at = i * (length / 13.0f) + pick.uniform() * 0.5f;
        const float base = 2400.0f + pick.uniform() * 1600.0f;
        const float gain = 0.25f + pick.uniform() * 0.2f;
        switch (i % 3) {
        case 0:
            mixLooped(loop, tweets(base, 3 + static_cast<int>(pick.uniform() * 3.0f)), at, gain);
            break;
        case 1:
            mixLooped(loop, warble(base), at, gain * 0.8f);
            break;
        default:
            mixLooped(loop, peeoo(base + 800.0f), at, gain);
            break;
        }
    }
    return levelled(loop, 0.12f);
}

// ---- Jingles --------------------------------------------------------------

Samples waveStartJingle() {
    Samples s;
    const int notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        mixAt(s, brass(noteFrequency(notes[i]), 0.11f, 1.0f), i * 0.13f, 0.6f);
    }
    // The chord lands at 0.39 s, one 0.13 s step after the third note. Its gain of 1.2 is shared
    // by four voices, so each sounds at 0.3.
    mixAt(s, chord({72, 76, 79, 84}, [](float f) { return brass(f, 0.55f, 1.0f, 0.004f); }), 0.39f, 1.2f);
    for (int i = 0; i < 4; ++i) {
        // The strokes fall at 0.23, 0.27, 0.31 and 0.35 s and grow louder, leading into the chord
        // and kick at 0.39 s.
        mixAt(s, snare(0.25f + 0.1f * i, 300u + i), 0.39f - 0.16f + i * 0.04f);
    }
    mixAt(s, kick(), 0.39f, 0.6f);
    return finished(s, 0.18f);
}

Samples winJingle() {
    Samples s;
    const int run[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) {
        mixAt(s, brass(noteFrequency(run[i]), 0.09f, 1.0f), i * 0.1f, 0.6f);
    }
    mixAt(s, brass(noteFrequency(79), 0.22f, 1.0f), 0.3f, 0.6f);
    mixAt(s, brass(noteFrequency(76), 0.1f, 1.0f), 0.55f, 0.6f);
    // The final chord, first bell, noise crash and kick all share the start 0.68 s; move them
    // together to keep the accent.
    mixAt(s, chord({72, 76, 79}, [](float f) { return brass(f, 0.95f, 0.9f, 0.005f); }), 0.68f, 1.3f);
    mixAt(s, bell(noteFrequency(96), 1.0f, 0.4f), 0.68f, 0.25f);
    mixAt(s, bell(noteFrequency(91), 1.0f, 0.4f), 0.78f, 0.2f);
    Noise n(9);
    Filter hp;
    // Noise above 6 kHz with a long decay serves as a cymbal crash.
    mixAt(s, render(1.2f, [&](float t) { return hp.highpass(n.white(), 6000.0f) * envelope(t, 0.002f, 0.0f, 0.35f); }),
          0.68f, 0.25f);
    mixAt(s, kick(), 0.68f, 0.5f);
    return finished(s, 0.18f);
}

Samples loseJingle() {
    // The sad trombone: three falling notes and a long wobbling fourth.
    Samples s;
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        // Each note lasts 0.47 s with its release but the next begins after 0.46 s, so they join
        // without a gap. The line below doubles it an octave lower at half the gain, without the
        // sag.
        mixAt(s, brass(noteFrequency(notes[i]), 0.4f, 0.7f, 0.0f, 0.025f), i * 0.46f, 0.6f);
        mixAt(s, brass(noteFrequency(notes[i] - 12), 0.4f, 0.5f), i * 0.46f, 0.3f);
    }
    // Starts at 1.38 s, three steps of 0.46 s, and must move if that spacing changes.
    mixAt(s, brass(noteFrequency(64), 1.4f, 0.7f, 0.02f, 0.04f), 1.38f, 0.6f);
    mixAt(s, brass(noteFrequency(52), 1.4f, 0.5f), 1.38f, 0.3f);
    return finished(s, 0.18f);
}

Samples battleshipHorn() {
    // Two blasts of a deep ship's horn.
    Samples s;
    // Pairs of start and length. The first blast fades until 0.9 s while the second enters at 0.8
    // s, so the tail is still sounding when it begins.
    for (const auto& blast : {std::pair<float, float>{0.0f, 0.6f}, std::pair<float, float>{0.8f, 1.0f}}) {
        Oscillator a, b(0.3f), c(0.6f), sub;
        Filter lp;
        const float length = blast.second;
        mixAt(s, render(length + 0.3f, [=](float t) mutable {
                  const float env = gate(t, length + 0.3f, 0.06f, 0.3f);
                  const float drop = 1.0f - 0.03f * std::max(0.0f, (t - length) / 0.3f);
                  const float f = 92.5f * drop;
                  // Two detuned saws carry the note, a third adds the fifth above at 138.75 Hz,
                  // and the sine lies an octave below at 46.25 Hz.
                  const float raw = 0.4f * a.saw(f * 1.004f) + 0.4f * b.saw(f * 0.996f) +
                                    0.3f * c.saw(f * 1.5f) + 0.5f * sub.sine(f * 0.5f);
                  return lp.lowpass(raw, 300.0f + 700.0f * std::min(1.0f, t / 0.08f), 1.1f) * env;
              }),
              blast.first);
    }
    return finished(s, 0.22f);
}

// ---- Machines and explosions ---------------------------------------------

Samples tankStep() {
    Oscillator thud;
    Noise n(31);
    Filter hp;
    const float partials[] = {523.0f, 1187.0f, 1932.0f, 2810.0f};
    Samples s = render(0.42f, [&](float t) {
        const float f = 42.0f + 70.0f * std::exp(-t / 0.03f);
        float v = thud.sine(f) * envelope(t, 0.001f, 0.01f, 0.12f);
        for (int i = 0; i < 4; ++i) {
            // The metal ring is shifted 5 ms behind the thud, and higher partials die sooner: 70,
            // 47, 35 and 28 ms.
            v += 0.22f * std::sin(2.0f * Pi * partials[i] * t) * envelope(t - 0.005f, 0.001f, 0.0f, 0.07f / (1.0f + i * 0.5f));
        }
        v += 0.09f * hp.highpass(n.white(), 3000.0f) * gate(t - 0.05f, 0.3f, 0.02f, 0.25f);
        return v;
    });
    return finished(s, 0.16f);
}

Samples enemyHit() {
    // A bright clang; the game restarts it on every hurt step, so it is all
    // in the first few hundredths of a second.
    Noise n(41);
    Filter bp;
    const float partials[] = {1760.0f, 2534.0f, 3697.0f, 5120.0f};
    const float amps[] = {1.0f, 0.7f, 0.5f, 0.3f};
    const float taus[] = {0.09f, 0.06f, 0.04f, 0.03f};
    Samples s = render(0.2f, [&](float t) {
        float v = 0.0f;
        for (int i = 0; i < 4; ++i) {
            v += amps[i] * std::sin(2.0f * Pi * partials[i] * t) * std::exp(-t / taus[i]);
        }
        // A noise tick of a few milliseconds marks the strike; the partials carry the clang after
        // it.
        v += 1.2f * bp.bandpass(n.white(), 4000.0f, 0.8f) * std::exp(-t / 0.004f);
        return v;
    });
    return finished(s, 0.12f);
}

// The three sizes differ through their arguments: from small to large the boom starts at 160, 110
// and 80 Hz, the noise opens at 6000, 4000 and 3000 Hz and decays more slowly, and the crackles
// number 6, 14 and 25.
Samples smallExplosion() { return finished(explosion(0.6f, 160.0f, 55.0f, 0.09f, 6000.0f, 600.0f, 0.1f, 6, 51), 0.18f); }

Samples mediumExplosion() {
    return finished(explosion(1.0f, 110.0f, 40.0f, 0.18f, 4000.0f, 350.0f, 0.22f, 14, 61), 0.24f);
}

Samples largeExplosion() {
    Samples s = explosion(1.8f, 80.0f, 28.0f, 0.35f, 3000.0f, 180.0f, 0.45f, 25, 71);
    // A second, brighter burst follows 0.12 s later. It ends at 1.32 s, well inside the 1.8 s of
    // the first.
    mixAt(s, explosion(1.2f, 120.0f, 35.0f, 0.2f, 4000.0f, 250.0f, 0.25f, 8, 72), 0.12f, 0.6f);
    s.resize(static_cast<size_t>(sampleCount(1.8f)));
    return finished(s, 0.30f);
}

Samples flameWhoosh() {
    Noise n(81), pops(82);
    Filter bp, lp;
    Samples s = render(0.45f, [&](float t) {
        // Both branches meet at 3100 Hz when t is 0.08, so the sweep has no jump. Change the peak
        // in both: 700 + 2400 and 1100 + 2000.
        const float sweep = t < 0.08f ? 700.0f + 2400.0f * (t / 0.08f) : 1100.0f + 2000.0f * std::exp(-(t - 0.08f) / 0.06f);
        const float roar = bp.bandpass(n.white(), sweep, 1.2f) * envelope(t, 0.001f, 0.05f, 0.12f);
        const float rumble = lp.lowpass(n.white(), 300.0f) * envelope(t, 0.002f, 0.04f, 0.15f);
        // With uniform() between 0 and 1, about 3 samples in 2000 become a pop; the rest stay
        // silent.
        const float crackle = pops.uniform() > 0.9985f ? pops.white() * 0.8f : 0.0f;
        return roar * 1.5f + rumble * 1.2f + crackle * envelope(t, 0.0f, 0.1f, 0.1f);
    });
    return finished(s, 0.12f);
}

// ---- Players --------------------------------------------------------------

Samples playerHurt() {
    Oscillator o;
    Noise n(91);
    Filter lp, bp;
    Samples s = render(0.28f, [&](float t) {
        // The pitch slides from 520 Hz to about 170 Hz by the end.
        const float f = 520.0f * std::exp(-t / 0.25f);
        const float buzz = lp.lowpass(o.square(f, 0.3f), 2500.0f) * gate(t, 0.28f, 0.001f, 0.08f);
        const float crunch = bp.bandpass(n.white(), 1200.0f, 0.7f) * std::exp(-t / 0.015f);
        return 0.7f * buzz + 1.2f * crunch;
    });
    return finished(s, 0.18f);
}

Samples shotImpact() {
    Noise n(101);
    Filter bp;
    Oscillator o;
    Samples s = render(0.08f, [&](float t) {
        const float tick = bp.bandpass(n.white(), 2800.0f, 0.9f) * std::exp(-t / 0.012f);
        // The tone drops from 1100 towards 700 Hz and fades within a few hundredths of a second,
        // so that rapid shots stay distinct.
        const float tone = o.sine(700.0f + 400.0f * std::exp(-t / 0.01f)) * std::exp(-t / 0.02f);
        return 1.4f * tick + 0.5f * tone;
    });
    return finished(s, 0.06f);
}

Samples powerupChime() {
    Samples s;
    const int notes[] = {76, 80, 83, 88};
    for (int i = 0; i < 4; ++i) {
        mixAt(s, bell(noteFrequency(notes[i]), 0.7f, 0.35f, 0.7f), i * 0.06f, 0.5f);
    }
    // Enters at 0.24 s, one 0.06 s step after the fourth bell, as a faint top note.
    mixAt(s, bell(noteFrequency(100), 0.5f, 0.2f), 0.24f, 0.15f);
    return finished(s, 0.16f);
}

Samples equipChime() {
    Samples s;
    // Pairs of start and filter frequency. Both clicks use the same noise seed, so the filter
    // alone makes the second one sound lower.
    for (const auto& click : {std::pair<float, float>{0.0f, 3500.0f}, std::pair<float, float>{0.07f, 2500.0f}}) {
        Noise n(111);
        Filter bp;
        Oscillator thunk;
        const float cutoff = click.second;
        mixAt(s, render(0.06f, [&](float t) {
                  return 1.3f * bp.bandpass(n.white(), cutoff, 1.0f) * std::exp(-t / 0.006f) +
                         0.6f * thunk.sine(160.0f) * std::exp(-t / 0.03f);
              }),
              click.first);
    }
    mixAt(s, bell(noteFrequency(81), 0.5f, 0.25f, 0.6f), 0.12f, 0.45f);
    mixAt(s, bell(noteFrequency(88), 0.5f, 0.25f, 0.6f), 0.2f, 0.45f);
    return finished(s, 0.14f);
}

Samples healChime() {
    Samples s;
    const int pad[] = {72, 76, 79, 84};
    for (const int n : pad) {
        Oscillator o;
        const float f = noteFrequency(n);
        mixAt(s, render(1.0f, [=](float t) mutable {
                  // The level wavers between 0.8 and 1.0 seven times a second.
                  const float tremolo = 1.0f - 0.2f * (0.5f + 0.5f * std::sin(2.0f * Pi * 7.0f * t));
                  return o.sine(f) * envelope(t, 0.15f, 0.05f, 0.3f) * tremolo;
              }),
              0.0f, 0.22f);
    }
    const int sparkle[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        // The sparkles start between 0.1 and 0.25 s, around the time the slow pad reaches its
        // height.
        mixAt(s, bell(noteFrequency(sparkle[i]), 0.5f, 0.2f, 0.5f), 0.1f + i * 0.05f, 0.12f);
    }
    return finished(s, 0.14f);
}

// ---- Menus ----------------------------------------------------------------

Samples menuConfirm() {
    Samples s = blip(noteFrequency(81), 0.045f);
    // Starts exactly where the first blip ends. Confirm steps up by seven note numbers and
    // menuBack steps down by seven, so the two can be told apart by ear.
    mixAt(s, blip(noteFrequency(88), 0.07f), 0.045f);
    return finished(s, 0.12f);
}

Samples menuBack() {
    Samples s = blip(noteFrequency(76), 0.045f);
    mixAt(s, blip(noteFrequency(69), 0.08f), 0.045f);
    return finished(s, 0.12f);
}

Samples readyToggle() {
    Samples s;
    const int notes[] = {84, 88, 91};
    for (int i = 0; i < 3; ++i) {
        Oscillator o;
        const float f = noteFrequency(notes[i]);
        // Notes last 0.05 s but start 0.045 s apart, so each fades under the next; the bell below
        // enters with the third one at 0.09 s.
        mixAt(s, render(0.05f, [=](float t) mutable { return o.triangle(f) * gate(t, 0.05f, 0.002f, 0.02f); }),
              i * 0.045f, 0.8f);
    }
    mixAt(s, bell(noteFrequency(91), 0.3f, 0.12f, 0.4f), 0.09f, 0.25f);
    return finished(s, 0.12f);
}

}  // namespace AssetGen
