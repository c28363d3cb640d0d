#include "engine/Process.h"

#include "engine/Dispatch.h"
#include "engine/EngineOutlet.h"
#include "engine/PlaybackTaps.h"
#include "engine/TrackStore.h"

#include <algorithm>

namespace {

// Installed while the main panel has not given the engine its windows.
EngineOutlet silentOutlet;
// Installed while no playback code records, scores or plays sequences.
PlaybackTaps idleTaps;

// The engine clock runs from static initialisation, so that no engine time
// is ever read from a clock that was not started.
HiResTimer StartedTimer() {
    HiResTimer timer;
    timer.Start();
    return timer;
}

}  // namespace

std::mutex Process::engineLock;
double Process::sendStartTime = 0.0;
TrackStore* Process::trackStore = nullptr;
EngineOutlet* Process::outlet = &silentOutlet;
PlaybackTaps* Process::playbackTaps = &idleTaps;
std::atomic<bool> Process::ready{false};
int Process::currentTrack = 0;
int Process::currentZone = 0;
bool Process::suppressSend = false;
bool Process::matched = false;
int Process::positionRingIndex = 0;
int Process::velocityRingIndex = 0;
HiResTimer Process::clock = StartedTimer();
std::vector<unsigned char> Process::message(3, 0);

std::atomic<bool> Process::learning{false};
std::atomic<bool> Process::learnHold{false};
int Process::learnTrackType = 0;
std::atomic<int> Process::learnedInputId{0};
LearnedText Process::learnedText;
bool Process::retriggerLearn = false;
int Process::retriggerLearnTrack = 0;
int Process::retriggerLearnZone = 0;
bool Process::waitTimeLearn = false;
int Process::waitTimeLearnTrack = 0;

void Process::SetTrackStore(TrackStore* store) {
    std::lock_guard<std::mutex> hold(engineLock);
    trackStore = store;
}

void Process::SetOutlet(EngineOutlet* newOutlet) {
    std::lock_guard<std::mutex> hold(engineLock);
    outlet = newOutlet ? newOutlet : &silentOutlet;
}

void Process::SetPlaybackTaps(PlaybackTaps* newTaps) {
    std::lock_guard<std::mutex> hold(engineLock);
    playbackTaps = newTaps ? newTaps : &idleTaps;
}

void Process::StartClock() {
    std::lock_guard<std::mutex> hold(engineLock);
    clock.Start();
}

double Process::Now() {
    return clock.GetElapsedMilliseconds();
}

TrackRecord& Process::CurrentRecord() {
    return trackStore->tracks[currentTrack];
}

unsigned char Process::DataByte(int value) {
    return static_cast<unsigned char>(std::clamp(value, 0, 127));
}

void Process::SetMessage(std::vector<unsigned char>& out, int statusBase, int channel, int data1,
                         int data2) {
    out[0] = static_cast<unsigned char>((statusBase & 0xF0) + std::clamp(channel, 1, 16) - 1);
    out[1] = DataByte(data1);
    out[2] = DataByte(data2);
}

void Process::SetMessage(int statusBase, int channel, int data1, int data2) {
    SetMessage(message, statusBase, channel, data1, data2);
}

void Process::Send(int signalType, const std::string& deviceName, int deviceIndex,
                   std::vector<unsigned char>& incoming) {
    if (!ready.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> hold(engineLock);
    // The clock is read under the lock: a reading writes the timer's fields.
    sendStartTime = Now();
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
            outlet->PostMessageBox("", "Error in Process::Send, unknown signal type");
            break;
    }
}
