/*
 * Holds the engine's static state as references into the fields of one EngineState, so every
 * Process name reads and writes that single object, and Reset can restore all of it with
 * state.Restore. The setters take engineLock, so a pointer changes only between hits. Passing null
 * installs the file's silent outlet or idle taps, which keeps outlet and playbackTaps from ever
 * being null. Send drops signals until ready is set, takes the lock and hands over to SendLocked,
 * which stamps the start time and routes each signal type to its dispatch function. A xorshift
 * generator, seeded from the clock, supplies the random values of the alternating output.
 */
#include "engine/Process.h"

#include "engine/Dispatch.h"
#include "engine/EngineOutlet.h"
#include "engine/PlaybackTaps.h"
#include "engine/TrackStore.h"

#include <algorithm>

#include <chrono>

namespace {

// Installed while the main panel has not given the engine its windows.
EngineOutlet silentOutlet;
// Installed while no playback code records, scores or plays sequences.
PlaybackTaps idleTaps;

}  // namespace

// Gives the default outlet to SetOutlet, which installs it when passed null.
EngineOutlet& SilentOutlet() {
    return silentOutlet;
}

PlaybackTaps& IdleTaps() {
    return idleTaps;
}

// Folds the high 32 bits of the tick count into the low ones. A result of 0 becomes 1, because
// xorshift from a zero state stays at zero.
uint32_t ClockSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto seed = static_cast<uint32_t>(ticks ^ (ticks >> 32));
    return seed == 0 ? 1u : seed;
}

std::mutex Process::engineLock;
EngineState Process::state;

// Each reference is bound once, at static initialisation, to a field of state, which is defined
// just above in this file.
double& Process::sendStartTime = state.values.sendStartTime;
TrackStore*& Process::trackStore = state.values.trackStore;
MidiOutput*& Process::midiOutput = state.values.midiOutput;
EngineOutlet*& Process::outlet = state.values.outlet;
PlaybackTaps*& Process::playbackTaps = state.values.playbackTaps;
std::atomic<bool>& Process::ready = state.ready;
int& Process::currentTrack = state.values.currentTrack;
int& Process::currentZone = state.values.currentZone;
bool& Process::suppressSend = state.values.suppressSend;
bool& Process::matched = state.values.matched;
int& Process::positionRingIndex = state.values.positionRingIndex;
int& Process::velocityRingIndex = state.values.velocityRingIndex;
HiResTimer& Process::clock = state.values.clock;
std::vector<unsigned char>& Process::message = state.values.message;

std::atomic<bool>& Process::learning = state.learning;
std::atomic<bool>& Process::learnHold = state.learnHold;
int& Process::learnTrackType = state.values.learnTrackType;
std::atomic<int>& Process::learnedInputId = state.learnedInputId;
LearnedText& Process::learnedText = state.values.learnedText;
bool& Process::retriggerLearn = state.values.retriggerLearn;
int& Process::retriggerLearnTrack = state.values.retriggerLearnTrack;
int& Process::retriggerLearnZone = state.values.retriggerLearnZone;
bool& Process::waitTimeLearn = state.values.waitTimeLearn;
int& Process::waitTimeLearnTrack = state.values.waitTimeLearnTrack;

void Process::Reset() {
    std::lock_guard<std::mutex> hold(engineLock);
    state.Restore();
}

void Process::SeedRandom(uint32_t seed) {
    std::lock_guard<std::mutex> hold(engineLock);
    // 0 is mapped to 1 for the same reason as in ClockSeed.
    state.values.randomState = seed == 0 ? 1u : seed;
}

// Takes no lock, so the caller must hold engineLock. From x = 1 the three steps give 8193, then
// 8193, then 8193 ^ 262176 = 270369.
uint32_t Process::NextRandom() {
    // xorshift: no allocation and no lock of its own on the hit path.
    uint32_t& x = state.values.randomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

void Process::SetTrackStore(TrackStore* store) {
    std::lock_guard<std::mutex> hold(engineLock);
    trackStore = store;
}

void Process::SetMidiOutput(MidiOutput* output) {
    std::lock_guard<std::mutex> hold(engineLock);
    midiOutput = output;
}

void Process::SetOutlet(EngineOutlet* newOutlet) {
    std::lock_guard<std::mutex> hold(engineLock);
    // Null installs the silent outlet.
    outlet = newOutlet ? newOutlet : &SilentOutlet();
}

void Process::SetPlaybackTaps(PlaybackTaps* newTaps) {
    std::lock_guard<std::mutex> hold(engineLock);
    // Null installs the idle taps.
    playbackTaps = newTaps ? newTaps : &IdleTaps();
}

void Process::StartClock() {
    std::lock_guard<std::mutex> hold(engineLock);
    clock.Start();
}

double Process::Now() {
    return clock.GetElapsedMilliseconds();
}

TrackRecord& Process::CurrentRecord() {
    // Does no range check, so trackStore must be set and currentTrack must lie within its tracks;
    // during thru it is 0.
    return trackStore->tracks[currentTrack];
}

unsigned char Process::DataByte(int value) {
    // Clamps the value first, so 200 becomes 127 and -5 becomes 0.
    return static_cast<unsigned char>(std::clamp(value, 0, 127));
}

void Process::SetMessage(std::vector<unsigned char>& out, int statusBase, int channel, int data1,
                         int data2) {
    // Keeps the high nibble of statusBase and adds the clamped channel minus one: 0x90 with
    // channel 10 gives 0x99, channel 0 gives 0x90 and channel 20 gives 0x9F. out must already hold
    // three bytes.
    out[0] = static_cast<unsigned char>((statusBase & 0xF0) + std::clamp(channel, 1, 16) - 1);
    out[1] = DataByte(data1);
    out[2] = DataByte(data2);
}

void Process::SetMessage(int statusBase, int channel, int data1, int data2) {
    SetMessage(message, statusBase, channel, data1, data2);
}

void Process::Send(int signalType, const std::string& deviceName, int deviceIndex,
                   std::vector<unsigned char>& incoming) {
    // Checks ready before locking, so a signal that arrives early is dropped without waiting for
    // the lock.
    if (!ready.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> hold(engineLock);
    SendLocked(signalType, deviceName, deviceIndex, incoming);
}

void Process::SendLocked(int signalType, const std::string& deviceName, int deviceIndex,
                         std::vector<unsigned char>& incoming) {
    // Checked again for callers that already hold the lock and enter here directly.
    if (!ready.load(std::memory_order_acquire)) return;
    // The clock is read under the lock: a reading writes the timer's fields.
    sendStartTime = Now();
    // The start time is stamped even when no store is set and the signal is dropped.
    if (trackStore == nullptr) return;
    switch (signalType) {
        case SIGNAL_MIDI:
            dispatch::Midi(deviceName, deviceIndex, incoming);
            break;
        case SIGNAL_AUDIO:
            dispatch::Audio(deviceName, deviceIndex, incoming);
            break;
        case SIGNAL_GAME_DEVICE:
            dispatch::GameDevice(deviceName, deviceIndex, incoming);
            break;
        case SIGNAL_KEYBOARD:
            dispatch::Keyboard(deviceName, deviceIndex, incoming);
            break;
        case SIGNAL_MOUSE_WHEEL:
            dispatch::MouseWheel(deviceName, deviceIndex, incoming);
            break;
        case SIGNAL_COM_PORT:
            dispatch::ComPort(deviceName, deviceIndex, incoming);
            break;
        default:
            // A signal type outside SignalType posts an error box and reaches no dispatch
            // function.
            outlet->PostLine(EngineLine::Box(FORM_UNKNOWN_SIGNAL_TYPE));
            break;
    }
}
