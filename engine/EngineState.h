#pragma once
// The engine's whole working state in one value: what the Process members
// name, the waiting flag of the multi-zone resolver, the side messages of the
// position control change and the pedal note, and the generator of random
// alternating output. Process::Reset restores it to what the program starts
// with; the engine lock itself is not part of it.

#include "engine/HiResTimer.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class TrackStore;
class MidiOutput;
class EngineOutlet;
class PlaybackTaps;

// Texts captured by input learning for the zone's device and channel labels.
struct LearnedText {
    std::string device;
    std::string channel;
};

// An audio input that waits for the "Channel in use" answer: what is
// captured on Yes, and the zone the open question is about.
struct LearnPending {
    int inputId = 0;
    LearnedText text;
    int track = 0;
    int zone = 0;  // 0..2
};

// The outlet and the taps that do nothing, installed while no window or
// playback code has given its own.
EngineOutlet& SilentOutlet();
PlaybackTaps& IdleTaps();

// A seed for the random choice that differs from run to run.
uint32_t ClockSeed();

struct EngineState {
    // Everything that a reset restores by assignment.
    struct Values {
        double sendStartTime = 0.0;
        TrackStore* trackStore = nullptr;
        MidiOutput* midiOutput = nullptr;
        EngineOutlet* outlet = &SilentOutlet();
        PlaybackTaps* playbackTaps = &IdleTaps();
        int currentTrack = 0;
        int currentZone = 0;
        bool suppressSend = false;
        bool matched = false;
        int positionRingIndex = 0;
        int velocityRingIndex = 0;
        // Runs from the start, so that no engine time is ever read from a
        // clock that was not started.
        HiResTimer clock = StartedTimer();
        std::vector<unsigned char> message = std::vector<unsigned char>(3, 0);
        // The position control change and the pedal note have messages of
        // their own: Process::message holds the note or value that follows.
        std::vector<unsigned char> positionMessage = std::vector<unsigned char>(3, 0);
        std::vector<unsigned char> pedalMessage = std::vector<unsigned char>(3, 0);
        uint32_t randomState = ClockSeed();  // never 0
        int learnTrackType = 0;
        LearnedText learnedText;
        LearnPending learnPending;
        bool retriggerLearn = false;
        int retriggerLearnTrack = 0;
        int retriggerLearnZone = 0;
        bool waitTimeLearn = false;
        int waitTimeLearnTrack = 0;

        static HiResTimer StartedTimer() {
            HiResTimer timer;
            timer.Start();
            return timer;
        }
    };

    Values values;
    std::atomic<bool> ready{false};  // every signal is dropped until set
    std::atomic<bool> learning{false};
    std::atomic<bool> learnHold{false};
    std::atomic<int> learnedInputId{0};
    // Set when a multi-zone group starts waiting; cleared by a resolver pass
    // that finds none. Lets the idle resolver return without the engine lock.
    std::atomic<bool> groupsWaiting{false};

    // Every field back to its start value; the clock starts anew.
    void Restore() {
        values = Values();
        ready = false;
        learning = false;
        learnHold = false;
        learnedInputId = 0;
        groupsWaiting = false;
    }
};
