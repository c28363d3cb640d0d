#pragma once
// The thread of one input learn. A settings dialog starts it from its learn
// button; the thread waits (on a condition variable, without using the
// processor) until the engine captures an input, or until 5 whole seconds of
// wall clock have passed while no "Channel in use" question is open, and
// then hands a LearnEvent to the dialog's callback. The thread ends by itself.

#include "engine/EngineState.h"

#include <cstdint>
#include <functional>

// What a learn ended with, copied under the engine lock when it ended.
struct LearnEvent {
    int learnId = 0;  // the value LearnThread::Start returned
    int inputId = 0;  // 0: the learn timed out without a capture
    LearnedText text;
};

class LearnThread {
public:
    // Runs on the learn thread; a window posts the event to the GUI thread
    // from here and returns. It must not call LearnThread itself.
    using Callback = std::function<void(const LearnEvent&)>;
    // Wall clock in whole seconds.
    using SecondsClock = int64_t (*)();

    static constexpr int TIME_OUT_SECONDS = 5;

    LearnThread() = delete;

    // Starts learning an input for a dialog of the track type (TRACK_TRIGGER or
    // TRACK_MIDICC): clears what an earlier learn captured and sets the engine
    // to learning before it returns. Returns the learn's id for Cancel, or 0
    // when no thread could be started (then nothing is learned and onEnd never
    // runs).
    static int Start(int trackType, Callback onEnd);
    // The dialog stops the learn or goes away: once this returns, its callback
    // is never called. Unknown or ended ids are ignored.
    static void Cancel(int learnId);
    // Something a learn waits for changed (a capture, an answer, the clock).
    static void Notify();
    // Cancels every learn and waits until their threads have ended; the
    // program calls it before it shuts the engine down.
    static void StopAll();
    // Number of learn threads still running.
    static int Running();
    // Replaces the wall clock (tests); nullptr restores it. Call Notify after
    // moving a replaced clock.
    static void SetClock(SecondsClock clock);
};
