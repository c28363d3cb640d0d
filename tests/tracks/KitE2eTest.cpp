/*
 * End-to-end tests that run a copy of the hooked program as a child process in a temporary folder,
 * wired to a JACK MIDI probe through environment variables. Each test writes a kit file with the
 * engine's own store and writer, starts the program with a list of menu steps, and waits for the
 * "ready" line it prints on stdout. It then plays pads through the probe or compares the files the
 * program saved. Stop ends the run with SIGTERM, and TearDown kills any child that is still
 * running.
 */
#include "JackMidiProbe.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "storage/KitFile.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // If the file cannot be opened the iterator starts at its end, so a missing file reads as an
    // empty string; the polling below relies on that.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The program (with its test hook) copied into a folder of its own, so that
// the "Kits" folder beside it is the test's; a JACK client plays the pads and
// listens to what the program plays.
class KitProgramRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(folder / "Kits");
        fs::copy_file(KORVADIN_KIT_HOOK, folder / "Korvadin");
        probe = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kvkit"),
                                                std::vector<std::string>{"pads"},
                                                std::vector<std::string>{"sound"});
    }

    void TearDown() override {
        // pid is only positive once fork succeeded, and exited marks a child already reaped, so a
        // test that fails before Stop does not leave the program running.
        if (pid > 0 && !exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        probe.reset();
    }

    // A kit of one Trigger track that plays note 36 for note 38 of the pads.
    void WriteKit(const std::string& name) {
        TrackStore store;
        store.SetOptionDefaults();
        store.AddTriggerTrack();
        store.tracks[1].name = "Snare";
        store.tracks[1].inputId[0] = INPUT_ID_MIDI + 38;  // the first chosen input, note 38
        store.AddMidiCCTrack();
        std::string error;
        ASSERT_TRUE(KitFile::Write(store, (folder / "Kits" / name).string(), &error)) << error;
    }

    void Start(const std::string& steps) {
        // The child changes to the test folder, sends its stdout to program.out (polled for the
        // ready line) and stderr to program.log (shown by Log), then names the probe's ports as
        // the program's MIDI input and output before exec.
        pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // _exit skips the test runner's exit handlers in the forked copy; 126 and 127 tell a
            // failed chdir from a failed exec.
            if (::chdir(folder.c_str()) != 0) ::_exit(126);
            const int out = ::open("program.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int log = ::open("program.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(log, 2);
            ::setenv("KORVADIN_MIDI_API", "jack", 1);
            ::setenv("KORVADIN_HOOK_STEPS", steps.c_str(), 1);
            ::setenv("KORVADIN_HOOK_MIDI_IN", probe->SenderName(0).c_str(), 1);
            ::setenv("KORVADIN_HOOK_MIDI_OUT", probe->ReceiverName(0).c_str(), 1);
            const std::string program = (folder / "Korvadin").string();
            ::execl(program.c_str(), "Korvadin", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    // The line the hook prints when every step is done; empty on timeout.
    std::string WaitUntilReady() {
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < end) {
            const std::string out = Read(folder / "program.out");
            const auto at = out.find("ready: ");
            // The newline must also be there, so a half-written line is never taken as the title.
            if (at != std::string::npos && out.find('\n', at) != std::string::npos)
                return out.substr(at + 7, out.find('\n', at) - at - 7);
            // A child that exits before printing ends the wait at once; exited keeps TearDown from
            // signalling a pid already reaped.
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                return "";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }

    bool Stop() {
        ::kill(pid, SIGTERM);
        const auto end = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < end) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                // Succeeds only on a normal exit with status 0. On a timeout exited stays false,
                // so TearDown sends SIGKILL.
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string Log() { return Read(folder / "program.log"); }

    // Declared before folder so it is constructed first; folder is initialised from its path.
    const TempFolder ownFolder{"kit-e2e"};
    const fs::path folder = ownFolder.Path();
    std::unique_ptr<JackMidiProbe> probe;
    pid_t pid = -1;
    int status = 0;
    bool exited = false;
};

TEST_F(KitProgramRun, KitOpenedThroughTheMenuCommandPlaysItsNoteForAPadHit) {
    WriteKit("Studio.kvd");
    Start("open:Studio.kvd");
    const std::string title = WaitUntilReady();
    ASSERT_EQ(title, "Korvadin 0.521  -  Studio") << Log();

    // A note-on on MIDI channel 10 for note 38, velocity 100; the kit should answer with note 36
    // on the same channel and velocity.
    probe->Send(0, {0x99, 38, 100});
    const std::vector<ProbeMessage> played = probe->WaitFor(0, 1, std::chrono::seconds(3));
    ASSERT_FALSE(played.empty()) << "nothing played\n" << Log();
    EXPECT_EQ(played[0].bytes, (std::vector<unsigned char>{0x99, 36, 100}));

    // A note the kit does not map plays nothing.
    probe->ClearReceived(0);
    probe->Send(0, {0x99, 50, 100});
    EXPECT_TRUE(probe->CollectFor(0, std::chrono::milliseconds(300)).empty());

    EXPECT_TRUE(Stop()) << Log();
}

TEST_F(KitProgramRun, KitSavedByTheProgramAndLoadedAgainSavesToIdenticalBytes) {
    WriteKit("Start.kvd");
    // "First" has no extension, yet First.kvd is read below: the saved name gains ".kvd".
    Start("open:Start.kvd;saveas:First;open:First.kvd;saveas:Second.kvd");
    const std::string title = WaitUntilReady();
    ASSERT_EQ(title, "Korvadin 0.521  -  Second.kvd") << Log();

    const std::string first = Read(folder / "Kits" / "First.kvd");
    ASSERT_FALSE(first.empty()) << Log();
    EXPECT_EQ(Read(folder / "Kits" / "Second.kvd"), first);
    // The first save must match the bytes WriteKit produced.
    EXPECT_EQ(first, Read(folder / "Kits" / "Start.kvd")) << "the program wrote what it read";
    EXPECT_TRUE(Stop()) << Log();
}

}  // namespace
