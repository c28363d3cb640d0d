// The audio layer when its JACK server is stopped or killed and started
// again (a drummer restarting it from a patchbay, here at another rate):
// the Audio Devices window lists the new server's devices and its OK opens
// them, as the MIDI window's does, with a line in the status log; also when
// the window was used while no server ran. The test runs its own servers
// under a fixed name (see PrivateJackServer.h): a killed one's place in
// JACK's registry is freed by the next server of its name.

#include "AudioUiRecorder.h"
#include "PrivateJackServer.h"
#include "WaitUntil.h"
#include "devices/AudioDevices.h"
#include "devices/AudioMixer.h"
#include "engine/TrackStore.h"
#include "tests/engine/MessageRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;

const char* const SERVER = "kv-audio-restart";
const char* const JACK_API = "JACK Audio Connection Kit";

// The outputs' mixer: how often it was asked to mix, and at what rate.
class CountingMixer : public AudioMixer {
public:
    void Mix(float*, unsigned long, int sampleRate, int) override {
        rate = sampleRate;
        ++calls;
    }
    void ReloadSamples(int) override {}
    std::atomic<int> calls{0};
    std::atomic<int> rate{0};
};

bool Lists(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class AudioServerRestart : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        setenv("JACK_DEFAULT_SERVER", SERVER, 1);
        setenv("JACK_NO_START_SERVER", "1", 1);
    }
    void TearDown() override {
        if (audio) {
            EXPECT_TRUE(CloseLayerWithin(10s)) << "the layer's end waited for a server";
        }
        server.reset();
    }

    bool StartServer(int rate) {
        server = std::make_unique<PrivateJackServer>(SERVER, false, false, "", rate);
        return server->WaitReady();
    }
    // The layer on the server's JACK interface, its "system" device opened
    // both ways and running.
    void OpenLayer() {
        audio = std::make_unique<AudioDevices>(&store, ui, boxes, nullptr, "kv-restart-audio");
        audio->SetNotice([this](const std::string& text) { notices.push_back(text); });
        audio->SetOutputStartWait(0);
        audio->SetMixer(&mixer);
        Apply(48000);
        ASSERT_EQ(audio->inputNames, Names{"system"}) << ::testing::PrintToString(boxes.texts);
        ASSERT_EQ(audio->outputNames, Names{"system"}) << ::testing::PrintToString(boxes.texts);
        ASSERT_TRUE(WaitUntil([this] { return mixer.calls > 0; }, 5s));
    }
    // What the Audio Devices window does: lists at the rates chosen, then
    // its OK closes every stream and opens "system" both ways.
    void Apply(int rate) {
        audio->inputSampleRate = rate;
        AudioDevices::outputSampleRate = rate;
        listedInputs = audio->GetInputDeviceNames(JACK_API);
        listedOutputs = audio->GetOutputDeviceNames(JACK_API);
        audio->StopStreams();
        audio->CloseStreams();
        audio->LoadInputApi(JACK_API);
        audio->SetInputs({"system"});
        audio->LoadOutputApi(JACK_API);
        audio->SetOutputs({"system"});
        audio->StartStreams();
    }
    // The layer's end, as the program's end waits for it.
    bool CloseLayerWithin(std::chrono::milliseconds limit) {
        auto closed = std::make_shared<std::atomic<bool>>(false);
        std::thread([layer = audio.release(), closed] {
            delete layer;
            *closed = true;
        }).detach();
        return WaitUntil([closed] { return closed->load(); }, limit);
    }

    TrackStore store;
    AudioUiRecorder ui;
    MessageRecorder boxes;
    CountingMixer mixer;
    std::vector<std::string> notices;
    Names listedInputs, listedOutputs;
    std::unique_ptr<PrivateJackServer> server;
    std::unique_ptr<AudioDevices> audio;
};

TEST_P(AudioServerRestart, AudioDevicesOpenAgainOnTheNewServerAndTheStatusLogSaysSo) {
    for (const bool windowUsedWhileDown : {false, true}) {
        SCOPED_TRACE(windowUsedWhileDown ? "the window used while no server ran"
                                         : "the window used once the server runs again");
        boxes.Clear();
        notices.clear();
        ASSERT_TRUE(StartServer(48000));
        ASSERT_NO_FATAL_FAILURE(OpenLayer());

        if (!server->Stop(GetParam()))
            GTEST_SKIP() << "the machine never finished ending the JACK server (see above)";
        if (windowUsedWhileDown) {
            // No server: its interface is not there, and OK says so.
            Apply(48000);
            EXPECT_FALSE(Lists(audio->GetInputApiNames(), JACK_API));
            EXPECT_TRUE(audio->inputNames.empty());
            const std::string notThere =
                "Error: atempting to load an audio API that is not available";
            EXPECT_EQ(boxes.texts, Names({notThere, notThere}));
            boxes.Clear();
        }
        ASSERT_TRUE(StartServer(44100));
        const int detectionsBefore = ui.ended;
        mixer.calls = 0;
        Apply(44100);

        EXPECT_TRUE(Lists(listedInputs, "system")) << ::testing::PrintToString(listedInputs);
        EXPECT_TRUE(Lists(listedOutputs, "system")) << ::testing::PrintToString(listedOutputs);
        EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
        EXPECT_EQ(audio->inputNames, Names{"system"});
        EXPECT_EQ(audio->outputNames, Names{"system"});
        EXPECT_TRUE(WaitUntil([this] { return mixer.calls > 0; }, 5s)) << "no output plays";
        EXPECT_EQ(mixer.rate, 44100);
        EXPECT_TRUE(WaitUntil([&] { return ui.ended > detectionsBefore; }, 8s))
            << "the input's floors were never learned: it hears nothing";
        ASSERT_EQ(notices.size(), windowUsedWhileDown ? 2u : 1u)
            << ::testing::PrintToString(notices);
        EXPECT_NE(notices.back().find("44100"), std::string::npos) << notices.back();

        EXPECT_TRUE(CloseLayerWithin(10s)) << "the layer's end waited for a server";
        server.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(StoppedOrKilled, AudioServerRestart, ::testing::Values(SIGTERM, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? std::string("Stopped")
                                                          : std::string("Killed");
                         });

}  // namespace
