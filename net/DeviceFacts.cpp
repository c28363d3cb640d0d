/*
 * Fills a SystemFacts for the system report from the audio, MIDI and game-device layers and the
 * track store. Each gatherer checks its object for null before reading anything from it. The audio
 * lists come from a helper that asks for the interface names first and then for the devices of
 * each interface in turn. Selections, buffer size, meters and retrigger settings are read straight
 * from the objects' fields.
 */
#include "net/DeviceFacts.h"

#include "devices/AudioDevices.h"
#include "devices/JoystickDevices.h"
#include "devices/MidiDevices.h"
#include "engine/TrackStore.h"

#include <wx/utils.h>

namespace {

// Pairs each name the first callable returns with the device list the second returns for that
// name, keeping the names' order; no names gives an empty list.
template <class ListApis, class ListDevices>
SystemFacts::InterfaceList Interfaces(ListApis apis, ListDevices devices) {
    SystemFacts::InterfaceList list;
    for (const std::string& api : apis()) list.emplace_back(api, devices(api));
    return list;
}

}  // namespace

void GatherDeviceFacts(AudioDevices* audio, MidiDevices* midi, const TrackStore* store,
                       SystemFacts& facts) {
    facts.osDescription = OperatingSystemDescription();
    facts.is64Bit = wxIsPlatform64Bit();
    if (audio) {
        facts.audioInputs =
            Interfaces([&] { return audio->GetInputApiNames(); },
                       [&](const std::string& api) { return audio->GetInputDeviceNames(api); });
        facts.audioOutputs =
            Interfaces([&] { return audio->GetOutputApiNames(); },
                       [&](const std::string& api) { return audio->GetOutputDeviceNames(api); });
        facts.selectedAudioInputs = audio->inputNames;
        facts.selectedAudioOutputs = audio->outputNames;
        facts.audioBuffer = audio->audioBuffer;
    }
    if (midi) {
        facts.midiInputs = midi->GetInputDeviceNames();
        facts.midiOutputs = midi->GetOutputDeviceNames();
        facts.selectedMidiInputs = midi->inputNames;
        facts.selectedMidiOutputs = midi->outputNames;
    }
    if (store) {
        facts.meters = store->meters;
        facts.liveMode = store->liveMode;
        facts.mouseSensitivity = store->mouseSensitivity;
        facts.midiThru = store->midiThru;
        facts.retriggerSafty = store->retriggerSafty;
        facts.retriggerThreshold = store->retriggerThreshold;
    }
}

void GatherGameDeviceFacts(JoystickDevices* devices, SystemFacts& facts) {
    if (!devices) return;
    facts.gameDevices = devices->GetDeviceNames();
    facts.selectedGameDevices = devices->GetOpenNames();
    facts.joystickPollSpeed = devices->joystickPollSpeed;
    // Every axis from AXIS_X up to, not including, GAME_AXIS_COUNT is read; the facts' joyMin and
    // joyMax are indexed by that same axis number.
    for (int axis = AXIS_X; axis < GAME_AXIS_COUNT; ++axis) {
        facts.joyMin[axis] = devices->GetJoyMin(axis);
        facts.joyMax[axis] = devices->GetJoyMax(axis);
    }
}
