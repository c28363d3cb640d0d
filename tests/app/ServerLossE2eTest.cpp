// The built program keeps answering when the JACK server of its MIDI output
// goes away while it sends: stopped or killed under it, the program still
// takes its close request and ends cleanly. The test runs its own server
// under a fixed name; a killed one is started again under that name and
// stopped, which frees its slot in JACK's registry.

#include "PrivateJackServer.h"
#include "ProgramOnDataFile.h"

#include <atomic>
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
        // A killed server's slot is freed by a server of its name.
        if (GetParam() == SIGKILL) {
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
    server->Stop(GetParam());
    std::this_thread::sleep_for(1s);
    playing = false;
    pads.join();
    probe.reset();

    ASSERT_FALSE(WaitForExit(0ms)) << "the program ended with its server\n" << Log();
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(10s)) << "no answer to the close request\n" << Log();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();
    EXPECT_EQ(FileBytes(dataFile), written)
        << "the data file changed on its way through the program";
}

INSTANTIATE_TEST_SUITE_P(StoppedOrKilled, ProgramOnLostServer, ::testing::Values(SIGTERM, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? std::string("Stopped")
                                                          : std::string("Killed");
                         });

}  // namespace
