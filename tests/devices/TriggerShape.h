#pragma once
// The shape of a real drum-trigger hit, for test signals: a rise over a few
// samples to the peak, then an exponential decay, optionally ringing (a
// damped cosine). Its size never rises again after the peak.

#include <cmath>
#include <cstdint>

struct TriggerShape {
    static constexpr int RISE_FRAMES = 8;  // the peak is the RISE_FRAMES-th sample
    float peak = 0.5f;
    double decayFrames = 480.0;    // time constant of the tail, in frames
    double ringCycleFrames = 0.0;  // 0: no ringing; else the ring's period in frames

    // The tail is cut once it is this far under the peak.
    int64_t Length() const {
        return RISE_FRAMES + static_cast<int64_t>(std::ceil(decayFrames * 12.0));
    }
    // Sample `i` frames after the hit began (0 outside the hit).
    float At(int64_t i) const {
        if (i < 0 || i >= Length()) return 0.0f;
        if (i < RISE_FRAMES) return peak * float(i + 1) / float(RISE_FRAMES);
        const double t = double(i - (RISE_FRAMES - 1));
        double v = std::exp(-t / decayFrames);
        if (ringCycleFrames > 0.0) v *= std::cos(2.0 * M_PI * t / ringCycleFrames);
        return static_cast<float>(peak * v);
    }
};

// Background noise of a real input: small random values that never stop,
// within ±`amplitude`. The sum of a few uniform draws is close to the hiss of
// a preamp; one draw is white hiss that reaches its bounds as often as
// anything else. Deterministic from its seed, so a failing run repeats.
struct InputNoise {
    static constexpr int PREAMP_DRAWS = 4;
    static constexpr int WHITE_DRAWS = 1;
    float amplitude = 0.005f;
    uint32_t state = 1;
    int draws = PREAMP_DRAWS;

    float Next() {
        float sum = 0.0f;
        for (int k = 0; k < draws; ++k) {
            state = state * 1664525u + 1013904223u;
            sum += float(state >> 8) / float(1u << 24) - 0.5f;  // -0.5 .. 0.5
        }
        return amplitude * sum * 2.0f / float(draws);
    }
};
