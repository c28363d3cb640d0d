#pragma once
// Shared fixture of the engine tests: a live store with the data-file
// defaults, a MIDI output and an outlet that record everything, and an engine
// clock that the test sets in whole milliseconds.

#include "engine/EngineOutlet.h"
#include "engine/HiResTimer.h"
#include "engine/MidiOutput.h"
#include "engine/PlaybackTaps.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Every message the engine sends to the MIDI outputs.
class RecordingOutput : public MidiOutput {
public:
    void Send(std::vector<unsigned char>& message) override { sent.push_back(message); }
    std::vector<Bytes> sent;
};

// Everything the engine posts towards windows and hands to playback.
class RecordingOutlet : public EngineOutlet, public PlaybackTaps {
public:
    struct Line {
        int kind;
        std::string text;
    };
    struct Box {
        std::string caption;
        std::string text;
    };
    struct Learned {
        int kind, track, zone, value;
    };
    struct Question {
        int track, zone, inputId;
    };
    struct Sequence {
        std::string file;
        MidiOutput* outputs;
        int meterTrack;
        bool overlap;
    };

    bool IsStatusLogShown() override { return statusShown; }
    void PostStatusLine(int kind, const std::string& text) override {
        statusLines.push_back({kind, text});
    }
    bool IsMidiMonitorShown() override { return monitorShown; }
    void PostMonitorLine(const std::string& text) override { monitorLines.push_back(text); }
    void PostMeterLevel(int track, int level) override { meterLevels.emplace_back(track, level); }
    void PostMessageBox(const std::string& caption, const std::string& text) override {
        boxes.push_back({caption, text});
    }
    void PostLearnedValue(int kind, int track, int zone, int value) override {
        learned.push_back({kind, track, zone, value});
    }
    bool PostLearnQuestion(int track, int zone, int inputId) override {
        questions.push_back({track, zone, inputId});
        return canAsk;
    }
    void RequestSequence(const std::string& file, MidiOutput* outputs, int meterTrack,
                         bool overlap) override {
        sequences.push_back({file, outputs, meterTrack, overlap});
    }
    void WakeResolver() override { ++resolverWakes; }
    bool IsSequencerRecording() override { return sequencerRecording; }
    void SequencerRecord(std::vector<unsigned char>& message) override {
        sequencerMessages.push_back(message);
    }
    bool IsPlayerScoring() override { return playerScoring; }
    void PlayerScore(std::vector<unsigned char>& message) override {
        playerMessages.push_back(message);
    }
    bool IsEditorRecording() override { return editorRecording; }
    void EditorRecord(std::vector<unsigned char>& message) override {
        editorMessages.push_back(message);
    }

    // Status lines of one kind, in order.
    std::vector<std::string> Lines(int kind) const {
        std::vector<std::string> texts;
        for (const Line& line : statusLines)
            if (line.kind == kind) texts.push_back(line.text);
        return texts;
    }

    bool statusShown = false;
    bool canAsk = true;  // a window is there to ask the "Channel in use" question
    bool monitorShown = false;
    // A request only posts: whether the player can be made later changes
    // nothing for the hit.
    bool sequencePlayerWorks = true;
    bool sequencerRecording = false;
    bool playerScoring = false;
    bool editorRecording = false;
    std::vector<Line> statusLines;
    std::vector<std::string> monitorLines;
    std::vector<std::pair<int, int>> meterLevels;  // (track, level)
    std::vector<Box> boxes;
    std::vector<Learned> learned;
    std::vector<Question> questions;
    std::vector<Sequence> sequences;
    int resolverWakes = 0;
    std::vector<Bytes> sequencerMessages;
    std::vector<Bytes> playerMessages;
    std::vector<Bytes> editorMessages;
};

// The engine clock in whole milliseconds, set by the test.
struct TestClock {
    static inline int64_t milliseconds = 0;
    static int64_t Now() { return milliseconds; }
    static inline const HiResTimer::TimeSource source{&TestClock::Now, 1000};
};

class EngineTest : public ::testing::Test {
protected:
    // Engine time of the first hit: later than every default mask and window.
    static constexpr int64_t START_TIME = 1000;

    void SetUp() override {
        Process::Reset();
        HiResTimer::SetTimeSource(&TestClock::source);
        TestClock::milliseconds = 0;
        Process::StartClock();
        TestClock::milliseconds = START_TIME;
        outlet = RecordingOutlet();
        output.sent.clear();
        store = std::make_unique<TrackStore>();
        store->SetOptionDefaults();
        Process::SetMidiOutput(&output);
        Process::SetTrackStore(store.get());
        Process::SetOutlet(&outlet);
        Process::SetPlaybackTaps(&outlet);
        Process::ready = true;
    }

    void TearDown() override {
        Process::Reset();
        HiResTimer::SetTimeSource(nullptr);
    }

    // Sets the engine clock to an absolute time in milliseconds.
    static void At(int64_t milliseconds) { TestClock::milliseconds = milliseconds; }
    static void Advance(int64_t milliseconds) { TestClock::milliseconds += milliseconds; }

    static void Send(int signalType, Bytes message, const std::string& device = "Pad",
                     int index = 0) {
        Process::Send(signalType, device, index, message);
    }
    static void Midi(Bytes message, int port = 0) {
        Send(SIGNAL_MIDI, std::move(message), "Pads", port);
    }

    // InputIds of the sources.
    static int MidiInput(int port, int note) {
        return INPUT_ID_MIDI + port * INPUT_ID_DEVICE_STEP + note;
    }
    static int AudioInput(int device, int channel) {
        return INPUT_ID_AUDIO + device * INPUT_ID_DEVICE_STEP + channel;
    }
    static int GameInput(int device, int code) {
        return INPUT_ID_GAME_DEVICE + device * INPUT_ID_DEVICE_STEP + code;
    }
    static int KeyInput(int key) { return INPUT_ID_KEYBOARD + key; }

    // Adds a Trigger track whose zone 1 listens to inputId; returns its record.
    TrackRecord& AddTrigger(int inputId) {
        store->AddTriggerTrack();
        TrackRecord& record = store->tracks[store->trackCount];
        record.inputId[0] = inputId;
        return record;
    }

    // Adds a MidiCC track on inputId that sends controller `controller`.
    TrackRecord& AddMidiCC(int inputId, int controller) {
        store->AddMidiCCTrack();
        TrackRecord& record = store->tracks[store->trackCount];
        record.inputId[0] = inputId;
        record.midiNote[0] = controller;
        return record;
    }

    std::unique_ptr<TrackStore> store;
    RecordingOutput output;
    RecordingOutlet outlet;
};
