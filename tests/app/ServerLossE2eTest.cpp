// The built program keeps answering when the JACK server of its MIDI output
// goes away while it sends: stopped or killed under it, the program still
// takes its close request and ends cleanly. The test runs its own server
// under a fixed name; a killed one is started again under that name and
// stopped, which frees its slot in JACK's registry.

#include "PrivateJackServer.h"
#include "ProgramOnDataFile.h"
#include "tests/support/ProcessThreads.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <sys/stat.h>
#include <glob.h>
#include <memory>

namespace {

using namespace program_e2e;

// One of these names is free unless that many runs go at once.
const char* const SERVER_NAMES[] = {"kv-app-loss-1", "kv-app-loss-2", "kv-app-loss-3"};

class ProgramOnLostServer : public ProgramOnDataFile, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ProgramOnDataFile::SetUp();
        for (const char* name : SERVER_NAMES) {
            server = std::make_unique<PrivateJackServer>(name);
            if (server->WaitReady()) break;
            server.reset();
        }
        ASSERT_TRUE(server) << "no free JACK server name";
        ::setenv("JACK_DEFAULT_SERVER", server->Name().c_str(), 1);
        ::setenv("JACK_NO_START_SERVER", "1", 1);
    }
    void TearDown() override {
        ProgramOnDataFile::TearDown();
        if (!server) return;
        const std::string name = server->Name();
        // A killed server's slot is freed by a server of its name (a frozen
        // one is killed too).
        if (GetParam() != SIGTERM) {
            server = std::make_unique<PrivateJackServer>(name);
            server->WaitReady();
        }
        server.reset();
        // The clients cut off by the lost server leave their semaphores.
        glob_t left{};
        if (::glob(("/dev/shm/jack_sem.*_" + name + "_*").c_str(), 0, nullptr, &left) == 0)
            for (size_t i = 0; i < left.gl_pathc; ++i) ::unlink(left.gl_pathv[i]);
        ::globfree(&left);
    }

    std::unique_ptr<PrivateJackServer> server;
};

TEST_P(ProgramOnLostServer, StillClosesCleanlyAfterTheServerWentAwayWhileItSent) {
    std::unique_ptr<JackMidiProbe> probe = std::make_unique<JackMidiProbe>(
        JackMidiProbe::UniqueName("kv-loss"), std::vector<std::string>{"pad"},
        std::vector<std::string>{"drum"});
    ASSERT_NO_FATAL_FAILURE(WriteKitAndDataFile(*probe));
    Start({{"JACK_DEFAULT_SERVER", server->Name()}, {"JACK_NO_START_SERVER", "1"}});
    ASSERT_FALSE(PlayUntilHeard(*probe).empty()) << "nothing came out of the program\n" << Log();

    // The pads keep playing, so the program is sending when its server goes.
    std::atomic<bool> playing{true};
    std::thread pads([&] {
        const std::vector<unsigned char> note{0x99, 38, 100};
        while (playing) {
            probe->Send(0, note);
            std::this_thread::sleep_for(2ms);
        }
    });
    std::this_thread::sleep_for(300ms);
    const bool ended = server->Stop(GetParam());
    std::this_thread::sleep_for(1s);
    playing = false;
    pads.join();
    probe.reset();
    // Only a server whose process is gone has let go of its clients and its
    // name; one the kernel never finished ending is the machine's fault.
    if (!ended) GTEST_SKIP() << "the machine never finished ending the JACK server (see above)";

    ASSERT_FALSE(WaitForExit(0ms)) << "the program ended with its server\n" << Log();
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(10s)) << "no answer to the close request; its threads:\n"
                                  << process_threads::ThreadStates(pid) << Log();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();
    EXPECT_EQ(FileBytes(dataFile), written)
        << "the data file changed on its way through the program";
}

INSTANTIATE_TEST_SUITE_P(StoppedOrKilled, ProgramOnLostServer, ::testing::Values(SIGTERM, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? std::string("Stopped")
                                                          : std::string("Killed");
                         });

// The server stops answering (hung, or held in a debugger) and is never
// let go while the program ends.
class ProgramOnFrozenServer : public ProgramOnLostServer {
protected:
    void TearDown() override {
        // Let go, a server takes many seconds over the clients that went
        // while it was stopped: it is killed instead, and then its clients
        // close at once.
        if (server) server->Stop(SIGKILL);
        probe.reset();
        ProgramOnLostServer::TearDown();
    }

    // Whether the program's audio client has its ports on the server.
    bool ProgramHasAudioPorts() {
        jack_status_t status;
        jack_client_t* client = jack_client_open("kv-frozen-look", JackNoStartServer, &status);
        if (client == nullptr) return false;
        const char** ports = jack_get_ports(client, "^Korvadin:", JACK_DEFAULT_AUDIO_TYPE, 0);
        const bool found = ports != nullptr && ports[0] != nullptr;
        jack_free(ports);
        jack_client_close(client);
        return found;
    }

    // The probe's pads, and a data file that also opens the server's audio
    // ports: stopping and closing those streams asks the server too.
    void WriteKitWithServerAudio() {
        probe = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-frozen"),
                                                std::vector<std::string>{"pad"},
                                                std::vector<std::string>{"drum"});
        WriteKitAndDataFile(*probe, [](MainDataRecord& record) {
            record.inputApi = record.outputApi = "JACK Audio Connection Kit";
            record.audioInputs = {"system"};
            record.audioOutputs = {"system"};
            record.inputSampleRate = record.outputSampleRate = 48000;
        });
    }

    // Sends the close request (SIGTERM) and waits at most `limit` for the
    // program to end; says how long it took, `when` telling in what state.
    bool EndsOnCloseRequest(std::chrono::seconds limit, const char* when) {
        const auto asked = std::chrono::steady_clock::now();
        ::kill(pid, SIGTERM);
        const bool ended = WaitForExit(limit);
        const auto took = std::chrono::steady_clock::now() - asked;
        if (ended)
            std::cout << "ended " << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                      << " ms after the close request, " << when << "\n";
        else
            std::cout << "no end " << limit.count() << " s after the close request, " << when
                      << "; its threads:\n" << process_threads::ThreadStates(pid);
        return ended;
    }

    std::unique_ptr<JackMidiProbe> probe;
};

TEST_P(ProgramOnFrozenServer, CloseRequestEndsItWithinSecondsAndItsDataFileIsWritten) {
    ASSERT_NO_FATAL_FAILURE(WriteKitWithServerAudio());
    Start({{"JACK_DEFAULT_SERVER", server->Name()}, {"JACK_NO_START_SERVER", "1"}});
    ASSERT_FALSE(PlayUntilHeard(*probe).empty()) << "nothing came out of the program\n" << Log();
    ASSERT_TRUE(ProgramHasAudioPorts()) << "the program opened no audio stream\n" << Log();

    struct stat before {};
    ASSERT_EQ(::stat(dataFile.c_str(), &before), 0);
    std::this_thread::sleep_for(50ms);  // a write at the end has a later time
    server->Freeze();
    ASSERT_TRUE(EndsOnCloseRequest(15s, "the server frozen"))
        << "the program waited for its frozen server\n"
        << Log();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();

    struct stat after {};
    ASSERT_EQ(::stat(dataFile.c_str(), &after), 0);
    EXPECT_GT(after.st_mtim.tv_sec * 1000000000LL + after.st_mtim.tv_nsec,
              before.st_mtim.tv_sec * 1000000000LL + before.st_mtim.tv_nsec)
        << "the data file was not written at the end";
    EXPECT_EQ(FileBytes(dataFile), written) << "the data file lost what the program held";
}

// Started while its server is stopped, the program makes its audio layer
// (which asks the server for its ports) and opens the devices of its data
// file: each of those calls is bounded, so the start goes on and a close
// request ends the program within seconds. What it could not open it keeps,
// interfaces and devices, and the next start on a running server opens them.
TEST_P(ProgramOnFrozenServer, StartedOnAStoppedServerItEndsOnACloseRequestAndKeepsItsDevices) {
    ASSERT_NO_FATAL_FAILURE(WriteKitWithServerAudio());
    server->Freeze();
    // Every step of the start is told on the error stream.
    Start({{"JACK_DEFAULT_SERVER", server->Name()},
           {"JACK_NO_START_SERVER", "1"},
           {"KORVADIN_DEBUG", "1"}});
    // The step before the device layers are made; the program takes signals
    // from before it.
    const char* const BEFORE_LAYERS = "Korvadin start-up: track panel";
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (Log().find(BEFORE_LAYERS) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline && !WaitForExit(50ms)) {
    }
    ASSERT_NE(Log().find(BEFORE_LAYERS), std::string::npos)
        << "the start never came to its devices\n"
        << Log();

    ASSERT_TRUE(EndsOnCloseRequest(20s, "started on a stopped server"))
        << "the program waited for its stopped server\n"
        << Log();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();

    // Nothing could be opened, and nothing is known of the devices: the data
    // file written at the end keeps them for the next start.
    MainDataRecord stored, kept;
    ASSERT_EQ(ReadMainDataBytes({written.begin(), written.end()}, "0.521", stored).status,
              MainDataStatus::Read);
    ASSERT_EQ(ReadMainDataFile(dataFile, "0.521", kept).status, MainDataStatus::Read);
    EXPECT_EQ(kept.inputApi, stored.inputApi);
    EXPECT_EQ(kept.outputApi, stored.outputApi);
    EXPECT_EQ(kept.audioInputs, stored.audioInputs);
    EXPECT_EQ(kept.audioOutputs, stored.audioOutputs);
    EXPECT_EQ(kept.midiInputs, stored.midiInputs);
    EXPECT_EQ(kept.midiOutputs, stored.midiOutputs);

    // The server runs again (a frozen one is killed: let go, it would take
    // many seconds over the clients that went while it was stopped).
    const std::string name = server->Name();
    server->Stop(SIGKILL);
    probe.reset();  // its client goes with the server it was made on
    server = std::make_unique<PrivateJackServer>(name);
    ASSERT_TRUE(server->WaitReady());
    exited = false;
    Start({{"JACK_DEFAULT_SERVER", name}, {"JACK_NO_START_SERVER", "1"}});
    const auto opened = std::chrono::steady_clock::now() + 20s;
    while (!ProgramHasAudioPorts() && std::chrono::steady_clock::now() < opened &&
           !WaitForExit(100ms)) {
    }
    EXPECT_TRUE(ProgramHasAudioPorts()) << "the next start opened no audio device\n" << Log();
    ASSERT_TRUE(EndsOnCloseRequest(20s, "started on a running server")) << Log();
    MainDataRecord again;
    ASSERT_EQ(ReadMainDataFile(dataFile, "0.521", again).status, MainDataStatus::Read);
    EXPECT_EQ(again.inputApi, stored.inputApi);
    EXPECT_EQ(again.audioInputs, stored.audioInputs);
    EXPECT_EQ(again.audioOutputs, stored.audioOutputs);
}

INSTANTIATE_TEST_SUITE_P(StoppedOrKilled, ProgramOnFrozenServer, ::testing::Values(SIGSTOP),
                         [](const ::testing::TestParamInfo<int>&) {
                             return std::string("Frozen");
                         });

}  // namespace
