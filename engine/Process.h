#pragma once
// The signal engine: the one entry point Process::Send through which every
// incoming signal passes, the engine's working state (static, shared by every
// caller on every thread under Process::engineLock), the per-hit chains and
// the send-out. Waiting multi-zone groups are resolved by Process::OnIdle,
// which the playback thread runs.

#include "engine/EngineState.h"
#include "engine/HiResTimer.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class TrackStore;
class TrackRecord;
class MidiOutput;
class EngineOutlet;
struct EngineLine;
class PlaybackTaps;

// The kind of source passed to Process::Send.
enum SignalType {
    SIGNAL_MIDI = 1,
    SIGNAL_AUDIO = 2,
    SIGNAL_GAME_DEVICE = 3,
    SIGNAL_KEYBOARD = 4,
    SIGNAL_MOUSE_WHEEL = 5,
    SIGNAL_COM_PORT = 6
};

// InputId: the integer that names one input in TrackRecord::inputId.
enum InputIdBase {
    INPUT_ID_MIDI = 100000,         // + port * 1000 + note or controller
    INPUT_ID_AUDIO = 200000,        // + device * 1000 + channel (from 0)
    INPUT_ID_GAME_DEVICE = 300000,  // + device * 1000 + button or axis letter
    INPUT_ID_KEYBOARD = 400000,     // + key code
    INPUT_ID_MOUSE_WHEEL = 500000,
    INPUT_ID_COM_PORT = 600000,
    INPUT_ID_DEVICE_STEP = 1000
};

// The InputId of input `number` (note, controller, channel, button) on device
// or port `device` of the kind that starts at `base` (INPUT_ID_MIDI,
// INPUT_ID_AUDIO, ...); false when the device lies so far out that no InputId
// names it (the sum would overflow).
bool DeviceInputId(int base, int device, int number, int& inputId);
// The InputId of note or controller `number` on MIDI input `port`.
inline bool MidiInputId(int port, int number, int& inputId) {
    return DeviceInputId(INPUT_ID_MIDI, port, number, inputId);
}

class Process {
public:
    Process() = delete;

    // ---- entry ----------------------------------------------------------
    // One incoming signal. The message is only read, except that a MIDI
    // message passed thru may get byte 1 replaced by the send-out.
    static void Send(int signalType, const std::string& deviceName, int deviceIndex,
                     std::vector<unsigned char>& message);
    // The same for a caller that already holds the engine lock (an audio hit
    // reads its zone and is sent in one hold).
    static void SendLocked(int signalType, const std::string& deviceName, int deviceIndex,
                           std::vector<unsigned char>& message);
    static void SetTrackStore(TrackStore* store);
    // Where the send-out sends every produced message; nullptr sends nothing
    // out. Whoever frees the output takes it back here first.
    static void SetMidiOutput(MidiOutput* output);
    // Where the engine posts what windows show; nullptr restores the no-op outlet.
    static void SetOutlet(EngineOutlet* newOutlet);
    // Where the send-out records and scores, and where sequence starts are
    // requested; nullptr restores taps that do nothing.
    static void SetPlaybackTaps(PlaybackTaps* newTaps);
    // (Re)starts the engine clock: engine times are milliseconds since then.
    static void StartClock();
    // The engine clock now, in milliseconds; read only with the engine lock held.
    static double Now();
    // Resolver pass over waiting multi-zone tracks (takes the engine lock):
    // resolves every group whose wait time is over and returns the
    // milliseconds until the next one is due, or NO_GROUP_DUE when none
    // waits for its time. The playback thread runs it whenever the hit path
    // wakes it (PlaybackTaps::WakeResolver) and again at that time.
    static double OnIdle();
    static constexpr double NO_GROUP_DUE = -1.0;
    // The engine as the program starts: no store, no MIDI output, the
    // silent outlet and taps, not ready, nothing learning or waiting, the clock started anew.
    // Takes the engine lock.
    static void Reset();
    // Seeds the generator of random alternating output (0 counts as 1); the
    // program starts with a seed from the clock.
    static void SeedRandom(uint32_t seed);
    // The generator's next value; engine lock held.
    static uint32_t NextRandom();

    // ---- edits from the other threads ----------------------------------
    // The one way to change what the engine reads while it works on a hit (a
    // live record, a recording or scoring hook): runs change() under the
    // engine lock, so a hit sees all of the change or none of it.
    // change() must not wait for the GUI thread or show a window.
    template <class Change>
    static decltype(auto) Edit(Change&& change) {
        std::lock_guard<std::mutex> hold(engineLock);
        return change();
    }

    // ---- engine state ---------------------------------------------------
    static std::mutex engineLock;  // the one engine lock
    static EngineState state;      // all of the engine's state; the names below are its fields

    static double& sendStartTime;                // engine time at which the current Send began
    static TrackStore*& trackStore;              // the live store
    static MidiOutput*& midiOutput;              // the MIDI outputs, or null
    static EngineOutlet*& outlet;                // never null
    static PlaybackTaps*& playbackTaps;          // never null
    static std::atomic<bool>& ready;             // every signal is dropped until set
    static int& currentTrack;                    // track the chain works on; 0 while passing thru
    static int& currentZone;                     // zone the chain works on, 0..2
    static bool& suppressSend;                   // a chain step forbids sending the current message
    static bool& matched;                        // some track took the current MIDI message
    static int& positionRingIndex;               // next column of the position history rings
    static int& velocityRingIndex;               // next column of the velocity history rings
    static HiResTimer& clock;                    // the engine clock
    static std::vector<unsigned char>& message;  // the one outgoing message, 3 bytes

    // Input learning state.
    static std::atomic<bool>& learning;
    static std::atomic<bool>& learnHold;
    static int& learnTrackType;
    static std::atomic<int>& learnedInputId;
    static LearnedText& learnedText;
    static bool& retriggerLearn;
    static int& retriggerLearnTrack;
    static int& retriggerLearnZone;
    static bool& waitTimeLearn;
    static int& waitTimeLearnTrack;

    // The record of Process::currentTrack, which the chain steps work on.
    static TrackRecord& CurrentRecord();

    // ---- message building -----------------------------------------------
    // A MIDI data byte from any integer, kept within 0..127.
    static unsigned char DataByte(int value);
    // out = [statusBase + channel - 1, data1, data2]; channel kept within
    // 1..16 and the data bytes within 0..127. out has three bytes.
    static void SetMessage(std::vector<unsigned char>& out, int statusBase, int channel, int data1,
                           int data2);
    // The same for Process::message.
    static void SetMessage(int statusBase, int channel, int data1, int data2);

    // ---- Trigger velocity chain (current track and zone, Process::message) ----
    static bool IsRetrigger(int velocity);  // true = drop the hit
    static void ApplyCCControlledVelocity();
    static void ApplyPreGainOffset();
    static void CheckCutOff();
    static void ApplyVelocityCurve();
    static void ApplyLevel();
    static void ApplyAntiMachineGun();
    // A single-zone hit that passed the retrigger test: builds the note-on and
    // runs the chain of its source up to the send-out (audio: with note-off).
    static void RunSingleZoneHit(int velocity, bool audio);
    // The chain of a resolved multi-zone hit after its note-on was built:
    // velocity steps, output modes with zone-controlled output, send-out.
    static void RunResolvedHitChain(int position);
    // The zone's note-off [statusBase + channel - 1, note, 0] through the first
    // three output modes and the send-out.
    static void SendZoneNoteOff(int statusBase);

    // ---- send-out -------------------------------------------------------
    // Last step of every chain: MIDI outputs, recording/scoring hooks, meter,
    // Output line. Engine lock held.
    static void SendOut(std::vector<unsigned char>& message);
    // The status log's Output line of one produced message, without latency.
    static std::string OutputLine(const std::vector<unsigned char>& message);
    // Lines made outside the hit path (the sequence output's) go to `target`
    // as the engine's own do: under the engine lock, so that its line ring
    // keeps one writer at a time. Takes the lock; allocates nothing.
    static void PostLines(EngineOutlet& target, const EngineLine* lines, size_t count);

    // ---- input learning -------------------------------------------------
    // Capture of the signal for the learning dialog; called by Send only while
    // Process::learning is set, at the places where the source may be learned.
    static void LearnCapture(int signalType, const std::string& deviceName, int deviceIndex,
                             const std::vector<unsigned char>& message);

    // --- output modes, multi-zone, controller chain ---
    // Output modes: each checks its own flag on the current zone and, for a
    // note-off (velocity 0), gives the message its last note.
    static void ApplyAlternatingOutput();
    static void ApplyCCControlledOutput();
    static void ApplyVelocityControlledOutput();
    static void ApplyZoneControlledOutput(int position);
    static void StartSequenceOutput();
    // Multi-zone: the dispatch hands a zone's collected velocity (after the
    // retrigger test) for the current track and zone; `pressed` when its
    // input reports a release later (MIDI note, key, game button), not for audio.
    static void CollectZoneVelocity(int velocity, bool pressed);
    static void ResolveMultiZone(int track);
    // After a resolved note-on [channel, note] left: its note-off at once when
    // none of the stroke's zones is still pressed, else kept for their release.
    static void HoldResolvedNote(int channel, int note);
    // A release on a zone of a multi-zone track (current track and zone):
    // the note-off [statusBase + channel - 1, note, 0] of the resolved note
    // once no zone holds it any more.
    static void ReleaseCollectedZone(int statusBase);
    static void RecordHitHistory(int position);
    static void SendPositionCC(int position);
    // True while a group waits that the resolver will play once its wait
    // time is over. Process::OnIdle itself returns at once, without the lock,
    // while no group waits.
    static bool ResolverPending();
    // Controller tracks (current track, current zone): one entry per source.
    static void ControllerFromMidi(int value);       // MIDI control change, data 2
    static void ControllerFromWheel(bool up);        // one wheel notch
    static void ControllerFromSwitch(bool pressed);  // game-device button or key
    static void ControllerFromAxis(int value);       // game-device axis value
    static void ClampCCValue();
    static void DetectPedalEvent();
    // --- end of output modes, multi-zone, controller chain ---
};
