#pragma once
#include <atomic>
#include <thread>

// Lets the layer silence every callback of its streams and know when none is
// inside the engine or the mixer any more.
class AudioCallbackGate {
public:
    // GUI thread: the callbacks pass everything on (streams start).
    void Open() { silenced.store(false); }
    // GUI thread: from now on the callbacks pass nothing on; returns once no
    // callback that passed the gate before is still inside the engine or the
    // mixer, so whoever silences may free them next. Callbacks are short, so
    // this waits a period at most, and it asks nothing of a sound server.
    void Silence() {
        silenced = true;
        while (inside.load() > 0) std::this_thread::yield();
    }

    // Counts a callback as inside from before its look at the gate to its
    // return. Audio threads.
    class Inside {
    public:
        explicit Inside(AudioCallbackGate& gate) : gate(gate) { gate.inside.fetch_add(1); }
        ~Inside() { gate.inside.fetch_sub(1); }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;
        bool Silenced() const { return gate.silenced.load(); }

    private:
        AudioCallbackGate& gate;
    };

private:
    std::atomic<bool> silenced{false};
    std::atomic<int> inside{0};
};
