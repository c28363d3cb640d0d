#pragma once
// The system report: a plain text with the program version, the operating
// system, every audio, MIDI and game device present and chosen, and the main
// options. Sent with an error report and by the About window's detail report.

#include <functional>
#include <string>
#include <utility>
#include <vector>

// What the report tells, gathered afresh for each report.
struct SystemFacts {
    using DeviceList = std::vector<std::string>;
    // Each host interface with the devices it offers in one direction.
    using InterfaceList = std::vector<std::pair<std::string, DeviceList>>;

    std::string version;
    std::string osDescription;
    bool is64Bit = false;
    InterfaceList audioInputs, audioOutputs;
    DeviceList selectedAudioInputs, selectedAudioOutputs;
    DeviceList midiInputs, midiOutputs, selectedMidiInputs, selectedMidiOutputs;
    DeviceList gameDevices, selectedGameDevices;

    bool splashScreen = false, toolTips = false, meters = false, liveMode = false;
    std::string startupFile;
    int mouseSensitivity = 0, audioBuffer = 0;
    bool midiThru = false;
    int retriggerSafty = 0, retriggerThreshold = 0, joystickPollSpeed = 0;
    // X, Y, Z, R, U, V of the first opened game device; 0 when none.
    int joyMin[6] = {}, joyMax[6] = {};
};

// The operating system as the report and the update server are told it.
std::string OperatingSystemDescription();

class SystemReport {
public:
    using Gatherer = std::function<SystemFacts()>;

    // `gather` collects the facts at the moment of each report.
    explicit SystemReport(Gatherer gather);

    // The report text, made afresh.
    std::string Build() const;
    // The facts a report made now would tell.
    SystemFacts Gather() const;

    // The text for the given facts.
    static std::string Format(const SystemFacts& facts);

private:
    Gatherer gather;
};
