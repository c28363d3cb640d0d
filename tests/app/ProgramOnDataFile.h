#pragma once
// The built program started in a temporary folder on a "KOV.dat" written by
// the program's own writer, with a start-up kit of one Trigger track that
// plays note 36 for note 38 of the chosen MIDI input.

#include "JackMidiProbe.h"
#include "ProgramProcess.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "storage/KitFile.h"
#include "storage/MainDataFile.h"
#include "tests/support/OnePixelBitmap.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace program_e2e {

using namespace std::chrono_literals;

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// TEST_P fixtures derive from this one with ::testing::WithParamInterface.
class ProgramOnDataFile : public ::testing::Test {
protected:
    void TearDown() override {
        if (pid > 0 && !exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // `environment` adds to the program's own (the JACK server, ...).
    void Start(std::vector<std::pair<std::string, std::string>> environment = {}) {
        environment.push_back({"KORVADIN_MIDI_API", "jack"});
        pid = StartProgramIn(folder, environment);
        ASSERT_GE(pid, 0);
    }

    // Writes the kit and a "KOV.dat" that chooses the probe's first sender
    // as MIDI input and its first receiver as output; `dataFile` holds its
    // path and `written` its bytes.
    // `more` changes the record before it is written.
    void WriteKitAndDataFile(const JackMidiProbe& probe,
                             const std::function<void(MainDataRecord&)>& more = nullptr) {
        // A kit of one Trigger track that plays note 36 for note 38 of the pads.
        ASSERT_EQ(::mkdir((folder + "/Kits").c_str(), 0755), 0);
        TrackStore kit;
        kit.SetOptionDefaults();
        kit.AddTriggerTrack();
        kit.tracks[1].name = "Snare";
        kit.tracks[1].inputId[0] = INPUT_ID_MIDI + 38;  // the first chosen input, note 38
        // The strip's picture is there, so the start asks nothing.
        kit.tracks[1].imagePath = folder + "/Snare.bmp";
        std::ofstream(kit.tracks[1].imagePath, std::ios::binary) << OnePixelBitmap();
        std::string error;
        ASSERT_TRUE(KitFile::Write(kit, folder + "/Kits/Snare.kvd", &error)) << error;

        MainDataRecord record;
        record.splashScreen = 0;
        record.showVersionNotes = 0;
        record.frameX = 20, record.frameY = 30;
        record.midiInputs = {probe.SenderName(0)};
        record.midiOutputs = {probe.ReceiverName(0)};
        record.startupFolder = folder + "/Kits";
        record.startupFile = "Snare.kvd";
        record.mouseSensitivity = 12;
        record.joyMax = {100, 200, 300, 400, 500, 600};
        record.samplesFolder = folder + "/Samples";
        if (more) more(record);
        dataFile = folder + "/KOV.dat";
        ASSERT_TRUE(WriteMainDataFile(dataFile, record, "0.521", &error)) << error;
        written = FileBytes(dataFile);
    }

    // The program takes signals once its start is over: plays the pad until
    // the kit's note comes out (empty if it never does).
    std::vector<ProbeMessage> PlayUntilHeard(JackMidiProbe& probe) {
        const std::vector<unsigned char> note{0x99, 38, 100};
        std::vector<ProbeMessage> received;
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (received.empty() && std::chrono::steady_clock::now() < end) {
            if (WaitForExit(0ms)) break;
            probe.Send(0, note);
            received = probe.WaitFor(0, 1, 250ms);
        }
        return received;
    }

    bool WaitForExit(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (::waitpid(pid, &status, WNOHANG) == pid) return exited = true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::string Log() const { return FileBytes(folder + "/program.log"); }

    const TempFolder ownFolder{"datafile-e2e"};
    const std::string folder = ownFolder.Path();
    std::string dataFile;
    std::string written;
    pid_t pid = -1;
    int status = 0;
    bool exited = false;
};

}  // namespace program_e2e
