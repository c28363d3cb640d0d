#pragma once
// Pairs what was sent with what arrived, by note number and JACK frame, for
// the latency benchmarks: each sent note owns the arrivals of its note from
// `lead` frames before its own frame up to the same point before the next
// sending of that note. None: lost; more than one: doubled. Latency is the
// first arrival's frame minus the sent one. A MIDI pass-through forwards
// within the cycle and writes at the cycle's start, so its arrivals can
// stand up to a period before the offset they were sent at: MIDI pairing
// uses a lead of one period, and such a latency is negative.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

struct Stamped {
    int note;
    int64_t frame;
};

struct LatencyFigures {
    std::vector<int64_t> frames;  // sorted
    std::size_t sent = 0, lost = 0, doubled = 0;

    int64_t Percentile(double p) const {
        if (frames.empty()) return 0;
        return frames[std::min(frames.size() - 1,
                               std::size_t(p * double(frames.size() - 1) + 0.5))];
    }
    int64_t Max() const { return frames.empty() ? 0 : frames.back(); }
    void Print(const char* what, double rate) const {
        std::printf(
            "%-10s frames p50 %5lld  p99 %5lld  max %5lld  (%.2f / %.2f / %.2f ms)  sent %zu  "
            "lost %zu  doubled %zu\n",
            what, (long long)Percentile(0.5), (long long)Percentile(0.99), (long long)Max(),
            Percentile(0.5) / rate * 1e3, Percentile(0.99) / rate * 1e3, Max() / rate * 1e3, sent,
            lost, doubled);
    }
};

inline LatencyFigures MatchByNote(const std::vector<Stamped>& sent,
                                  const std::vector<Stamped>& arrived, int64_t lead = 0) {
    LatencyFigures figures;
    figures.sent = sent.size();
    std::map<int, std::vector<int64_t>> arrivalsOf;  // note -> frames, in order
    for (const Stamped& a : arrived) arrivalsOf[a.note].push_back(a.frame);
    for (auto& entry : arrivalsOf) std::sort(entry.second.begin(), entry.second.end());
    std::map<int, std::vector<int64_t>> sentOf;
    for (const Stamped& s : sent) sentOf[s.note].push_back(s.frame);
    std::size_t owned = 0;
    for (auto& [note, frames] : sentOf) {
        std::sort(frames.begin(), frames.end());
        const std::vector<int64_t>& got = arrivalsOf[note];
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const int64_t from = frames[i] - lead;
            const int64_t until = i + 1 < frames.size() ? frames[i + 1] - lead : INT64_MAX;
            auto first = std::lower_bound(got.begin(), got.end(), from);
            auto last = std::lower_bound(got.begin(), got.end(), until);
            const std::size_t count = std::size_t(last - first);
            owned += count;
            if (count == 0) {
                ++figures.lost;
                continue;
            }
            figures.frames.push_back(*first - frames[i]);
            figures.doubled += count - 1;
        }
    }
    // Arrivals that no sending owns (before the first of their note) are extra notes too.
    figures.doubled += arrived.size() - owned;
    std::sort(figures.frames.begin(), figures.frames.end());
    return figures;
}
