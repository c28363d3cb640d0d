/*
 * Builds the plain-text system report from SystemFacts supplied by a gatherer function. Build
 * gathers afresh each time and passes the facts to Format. Format writes headed sections in a
 * fixed order: version, operating system, devices by interface and by selection, then options as
 * "key = value" lines.
 */
#include "net/SystemReport.h"

#include <wx/utils.h>

namespace {

const char* const DEVICE_INDENT = "       ";
// Indexed in the order of joyMin and joyMax: axis 3 gives the key "joyMinR".
const char* const AXES = "XYZRUV";

const char* Flag(bool value) {
    return value ? "TRUE" : "FALSE";
}

void AppendLines(std::string& text, const SystemFacts::DeviceList& lines) {
    for (const std::string& line : lines) text += line + "\n";
}

void AppendInterfaces(std::string& text, const SystemFacts::InterfaceList& interfaces) {
    for (const auto& [name, devices] : interfaces) {
        text += name + ":\n";
        // Each device goes on its own line, indented under its interface's name.
        for (const std::string& device : devices) text += DEVICE_INDENT + device + "\n";
    }
}

void AppendOption(std::string& text, const std::string& key, const std::string& value) {
    // Each option starts its own line with three spaces, so the text ends without a newline after
    // the last option.
    text += "\n   " + key + " = " + value;
}

}  // namespace

SystemReport::SystemReport(Gatherer g) : gather(std::move(g)) {}

std::string SystemReport::Build() const {
    return Format(Gather());
}

SystemFacts SystemReport::Gather() const {
    // Without a gatherer the report shows the defaults: empty strings, FALSE flags and zeros.
    return gather ? gather() : SystemFacts();
}

std::string SystemReport::Format(const SystemFacts& facts) {
    std::string text = "USER DETAILS \n------------ \nKORVADIN VERSION: " + facts.version;
    text += "\nSYSTEM INFO \n----------- \nOS: " + facts.osDescription +
            (facts.is64Bit ? " 64bit\n" : " 32bit\n");
    text += "\nDevice Info \n----------- \n";
    text += "AUDIO INPUT DEVICES: \n";
    AppendInterfaces(text, facts.audioInputs);
    text += "\nAUDIO OUTPUT DEVICES: \n";
    AppendInterfaces(text, facts.audioOutputs);
    text += "\nSELECTED AUDIO INPUT DEVICES: \n";
    // An empty list leaves only its heading followed by a blank line.
    AppendLines(text, facts.selectedAudioInputs);
    text += "\nSELECTED AUDIO OUTPUT DEVICES: \n";
    AppendLines(text, facts.selectedAudioOutputs);
    text += "\nMIDI INPUT DEVICES: \n";
    AppendLines(text, facts.midiInputs);
    text += "\nMIDI OUTPUT DEVICES: \n";
    AppendLines(text, facts.midiOutputs);
    text += "\nSELECTED MIDI INPUT DEVICES: \n";
    AppendLines(text, facts.selectedMidiInputs);
    text += "\nSELECTED MIDI OUTPUT DEVICES: \n";
    AppendLines(text, facts.selectedMidiOutputs);
    text += "\nGAME DEVICES: \n";
    AppendLines(text, facts.gameDevices);
    text += "\nSELECTED GAME DEVICES: \n";
    AppendLines(text, facts.selectedGameDevices);

    text += "\nOPTIONS:";
    AppendOption(text, "splashScreen", Flag(facts.splashScreen));
    AppendOption(text, "toolTips", Flag(facts.toolTips));
    AppendOption(text, "meters", Flag(facts.meters));
    AppendOption(text, "liveMode", Flag(facts.liveMode));
    AppendOption(text, "startupFile", facts.startupFile);
    // Numbers are written in decimal by std::to_string, e.g. 256 as "256".
    AppendOption(text, "mouseSensitivity", std::to_string(facts.mouseSensitivity));
    AppendOption(text, "audioBuffer", std::to_string(facts.audioBuffer));
    AppendOption(text, "midiThru", Flag(facts.midiThru));
    AppendOption(text, "retriggerSafty", std::to_string(facts.retriggerSafty));
    AppendOption(text, "retriggerThreshold", std::to_string(facts.retriggerThreshold));
    AppendOption(text, "joystickPollSpeed", std::to_string(facts.joystickPollSpeed));
    // All six joyMin entries come first, then all six joyMax entries.
    for (int axis = 0; axis < 6; ++axis)
        AppendOption(text, std::string("joyMin") + AXES[axis], std::to_string(facts.joyMin[axis]));
    for (int axis = 0; axis < 6; ++axis)
        AppendOption(text, std::string("joyMax") + AXES[axis], std::to_string(facts.joyMax[axis]));
    return text;
}

std::string OperatingSystemDescription() {
    // Converted as UTF-8, so a description with non-ASCII characters keeps them in the
    // std::string.
    return wxGetOsDescription().ToStdString(wxConvUTF8);
}
