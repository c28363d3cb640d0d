// The MIDI layer when its JACK server goes away under it: the engine keeps
// sending without waiting, the losses are told once, the layer closes, and
// once a server of that name is back, reopening the ports works again.
// The test runs its own server under a fixed name: JACK keeps a slot for a
// killed server until one of the same name starts again, which this test
// does before it ends.

#include "JackMidiProbe.h"
#include "MidiTestRig.h"
#include "PrivateJackServer.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <future>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

const char* const SERVER = "kv-midi-loss";

// A private JACK server on the dummy driver.
class Server : public PrivateJackServer {
public:
    Server() : PrivateJackServer(SERVER) {}
};

class MidiServerLoss : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        setenv("JACK_DEFAULT_SERVER", SERVER, 1);
        setenv("JACK_NO_START_SERVER", "1", 1);
        setenv("KORVADIN_MIDI_API", "jack", 1);
    }
    std::unique_ptr<MidiDevices> OpenLayer() {
        auto layer = std::make_unique<MidiDevices>(nullptr);
        layer->SetDropNotice([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(noticesLock);
            notices.push_back(text);
        });
        layer->SetOutputs({"Korvadin"});
        return layer;
    }
    // Once the probe's receiver is connected to the layer's output, a note
    // sent reaches it.
    static void ExpectANoteToReach(JackMidiProbe& probe, MidiDevices& layer) {
        ASSERT_TRUE(probe.WaitConnected(false, 0, 1000ms));
        Bytes note = {0x99, 38, 100};
        layer.Send(note);
        EXPECT_EQ(probe.WaitFor(0, 1, 1000ms).size(), 1u);
    }
    std::mutex noticesLock;
    std::vector<std::string> notices;
};

TEST_P(MidiServerLoss, EngineKeepsSendingLayerClosesAndReopensOnANewServer) {
    auto server = std::make_unique<Server>();
    ASSERT_TRUE(server->WaitReady());
    std::unique_ptr<MidiDevices> layer = OpenLayer();
    ASSERT_TRUE(layer->IsOutputOpen(0));

    // The engine's send-out: every send under the engine lock.
    std::atomic<bool> running{true};
    std::atomic<long> sends{0};
    std::thread engine([&] {
        Bytes note = {0x99, 38, 100};
        while (running) {
            {
                std::lock_guard<std::mutex> hold(Process::engineLock);
                layer->Send(note);
            }
            ++sends;
            std::this_thread::sleep_for(100us);
        }
    });
    while (sends < 200) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(layer->DroppedOn(0), 0u) << "a running server takes everything";

    const bool ended = server->Stop(GetParam());
    const long atLoss = sends;
    std::this_thread::sleep_for(800ms);
    EXPECT_GT(sends - atLoss, 500) << "sending never waits for the lost server";
    running = false;
    engine.join();
    // Only a server whose process is gone has let go of its clients and its
    // name; one the kernel never finished ending is the machine's fault.
    if (!ended) GTEST_SKIP() << "the machine never finished ending the JACK server (see above)";
    EXPECT_GT(layer->DroppedOn(0), 0u);
    {
        std::lock_guard<std::mutex> lock(noticesLock);
        EXPECT_EQ(notices.size(), 1u) << "the losses are told once";
    }

    // Closing returns although the server is gone.
    auto closed = std::async(std::launch::async, [&] { layer.reset(); });
    ASSERT_EQ(closed.wait_for(5s), std::future_status::ready);

    // A server of the same name comes back (this also frees the killed one's
    // slot): reopening works and notes flow again.
    server = std::make_unique<Server>();
    ASSERT_TRUE(server->WaitReady());
    {
        JackMidiProbe probe("kv-loss-probe", {}, {"in"});
        layer = OpenLayer();
        ASSERT_TRUE(layer->IsOutputOpen(0));
        std::string own;
        for (const std::string& name : probe.MidiPorts(true))
            if (name.size() > 9 && name.compare(name.size() - 9, 9, ":Korvadin") == 0) own = name;
        ASSERT_TRUE(probe.Connect(own, probe.ReceiverName(0)));
        ExpectANoteToReach(probe, *layer);
        layer.reset();  // clients before their server
    }
    server->Stop(SIGTERM);
}

// As a drummer does it: the server is started again from a patchbay while
// the program runs, and the Midi Devices window's OK replaces the ports of
// the server that went by ports on the new one.
TEST_P(MidiServerLoss, PortsOfTheServerThatWentAreReplacedOnTheNewOne) {
    auto server = std::make_unique<Server>();
    ASSERT_TRUE(server->WaitReady());
    std::unique_ptr<MidiDevices> layer = OpenLayer();
    ASSERT_TRUE(layer->IsOutputOpen(0));
    if (!server->Stop(GetParam()))
        GTEST_SKIP() << "the machine never finished ending the JACK server (see above)";

    server = std::make_unique<Server>();
    ASSERT_TRUE(server->WaitReady());
    {
        JackMidiProbe probe("kv-loss-probe", {}, {"in"});
        layer->SetOutputs({probe.ReceiverName(0)});
        ASSERT_TRUE(layer->IsOutputOpen(0));
        ExpectANoteToReach(probe, *layer);
        layer.reset();  // clients before their server
    }
    server->Stop(SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(StoppedOrKilled, MidiServerLoss, ::testing::Values(SIGTERM, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? std::string("Stopped")
                                                          : std::string("Killed");
                         });

}  // namespace
