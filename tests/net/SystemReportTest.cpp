/*
 * Pins the exact text SystemReport::Format gives for a set of facts, and shows that each Build
 * gathers the facts again.
 */
#include "net/SystemReport.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemReport, TextListsDevicesAndOptionsInOrder) {
    SystemFacts facts;
    facts.version = "0.521";
    facts.osDescription = "Linux 6.1";
    // With is64Bit set, the OS line ends in " 64bit" after the description.
    facts.is64Bit = true;
    facts.audioInputs = {{"ALSA", {"hw:0", "hw:1"}}, {"JACK Audio Connection Kit", {}}};
    facts.audioOutputs = {{"ALSA", {"hw:0"}}};
    facts.selectedAudioInputs = {"hw:1"};
    facts.midiInputs = {"Pads"};
    facts.selectedMidiOutputs = {"Synth"};
    facts.splashScreen = true;
    facts.startupFile = "kit.kvd";
    facts.mouseSensitivity = 3;
    facts.audioBuffer = 256;
    facts.retriggerThreshold = 7;

    // Lists left empty still print their heading, a backend with no devices prints only its name
    // line, and options never set print FALSE or 0.
    const std::string expected =
        "USER DETAILS \n------------ \nKORVADIN VERSION: 0.521"
        "\nSYSTEM INFO \n----------- \nOS: Linux 6.1 64bit\n"
        "\nDevice Info \n----------- \n"
        "AUDIO INPUT DEVICES: \nALSA:\n       hw:0\n       hw:1\nJACK Audio Connection Kit:\n"
        "\nAUDIO OUTPUT DEVICES: \nALSA:\n       hw:0\n"
        "\nSELECTED AUDIO INPUT DEVICES: \nhw:1\n"
        "\nSELECTED AUDIO OUTPUT DEVICES: \n"
        "\nMIDI INPUT DEVICES: \nPads\n"
        "\nMIDI OUTPUT DEVICES: \n"
        "\nSELECTED MIDI INPUT DEVICES: \n"
        "\nSELECTED MIDI OUTPUT DEVICES: \nSynth\n"
        "\nGAME DEVICES: \n"
        "\nSELECTED GAME DEVICES: \n"
        "\nOPTIONS:"
        "\n   splashScreen = TRUE\n   toolTips = FALSE\n   meters = FALSE\n   liveMode = FALSE"
        "\n   startupFile = kit.kvd\n   mouseSensitivity = 3\n   audioBuffer = 256"
        "\n   midiThru = FALSE\n   retriggerSafty = 0\n   retriggerThreshold = 7"
        "\n   joystickPollSpeed = 0"
        "\n   joyMinX = 0\n   joyMinY = 0\n   joyMinZ = 0\n   joyMinR = 0\n   joyMinU = 0"
        "\n   joyMinV = 0"
        "\n   joyMaxX = 0\n   joyMaxY = 0\n   joyMaxZ = 0\n   joyMaxR = 0\n   joyMaxU = 0"
        "\n   joyMaxV = 0";
    EXPECT_EQ(SystemReport::Format(facts), expected);
}

TEST(SystemReport, EachReportGathersAfresh) {
    int calls = 0;
    // The facts function counts its calls, so the version in each report shows how many times it
    // ran: 1 for the first Build, 2 for the second.
    SystemReport report([&calls] {
        SystemFacts facts;
        facts.version = std::to_string(++calls);
        return facts;
    });
    EXPECT_NE(report.Build().find("KORVADIN VERSION: 1\n"), std::string::npos);
    EXPECT_NE(report.Build().find("KORVADIN VERSION: 2\n"), std::string::npos);
    // is64Bit is left unset here, and the OS line then ends in 32bit.
    EXPECT_NE(report.Build().find(" 32bit\n"), std::string::npos);
}

}  // namespace
