// The MIDI and audio layers at the program's end when their JACK server
// stops answering (hung, or held in a debugger): silencing them asks nothing
// of it, the wait for their closing is bounded, and the closing, left to go
// on alone, ends once the server runs again. The test runs its own server
// under a fixed name (see PrivateJackServer.h).

#include "AudioUiRecorder.h"
#include "tests/engine/MessageRecorder.h"
#include "JackMidiProbe.h"
#include "PrivateJackServer.h"
#include "devices/AudioDevices.h"
#include "devices/DeviceLayersClose.h"
#include "devices/MidiDevices.h"
#include "engine/TrackStore.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;

const char* const SERVER = "kv-close-frozen";
const char* const JACK_API = "JACK Audio Connection Kit";

class DeviceLayersOnServer : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        setenv("JACK_DEFAULT_SERVER", SERVER, 1);
        setenv("JACK_NO_START_SERVER", "1", 1);
        setenv("KORVADIN_MIDI_API", "jack", 1);
        server = std::make_unique<PrivateJackServer>(SERVER);
        ASSERT_TRUE(server->WaitReady());
    }
    // A new audio layer on the server's JACK interface at its rate, its
    // outputs started without a settling wait.
    void MakeAudioLayer(const char* clientName) {
        audio = std::make_unique<AudioDevices>(&store, ui, boxes, nullptr, clientName);
        audio->inputSampleRate = 48000;
        AudioDevices::outputSampleRate = 48000;
        audio->SetOutputStartWait(0);
        audio->LoadInputApi(JACK_API);
        audio->LoadOutputApi(JACK_API);
    }
    void TearDown() override {
        // Clients go before their server, which must run for them to close.
        if (server) server->Thaw();
        midi.reset();
        audio.reset();
        probe.reset();
        server.reset();
    }

    TrackStore store;
    AudioUiRecorder ui;
    MessageRecorder boxes;
    std::unique_ptr<PrivateJackServer> server;
    std::unique_ptr<JackMidiProbe> probe;
    std::unique_ptr<MidiDevices> midi;
    std::unique_ptr<AudioDevices> audio;
};

TEST_P(DeviceLayersOnServer, WaitForTheirClosingIsBoundedAndTheClosingEndsOnceTheServerRuns) {
    probe = std::make_unique<JackMidiProbe>("kv-close-pads", Names{"pad"}, Names{"drum"});
    midi = std::make_unique<MidiDevices>(&store);
    midi->SetInputs({probe->SenderName(0)});
    midi->SetOutputs({probe->ReceiverName(0), MidiDevices::PROGRAM_PORT_NAME});
    midi->StartInputs();
    ASSERT_EQ(midi->inputNames, Names{probe->SenderName(0)});
    ASSERT_TRUE(midi->IsOutputOpen(0));
    ASSERT_TRUE(midi->IsOutputOpen(1));

    MakeAudioLayer("kv-close-audio");
    audio->SetInputs({"system"});
    audio->SetOutputs({"system"});
    audio->StartStreams();
    ASSERT_EQ(audio->inputNames, Names{"system"}) << ::testing::PrintToString(boxes.texts);
    ASSERT_EQ(audio->outputNames, Names{"system"}) << ::testing::PrintToString(boxes.texts);

    server->Freeze();
    auto silenced = std::async(std::launch::async, [this] {
        midi->StopInputs();
        audio->SilenceStreams();
    });
    const bool silencedInTime = silenced.wait_for(5s) == std::future_status::ready;
    if (!silencedInTime) server->Thaw();
    ASSERT_TRUE(silencedInTime) << "silencing the layers waited for the frozen server";

    std::vector<std::string> errors;
    auto closing = std::async(std::launch::async, [this, &errors] {
        return DeviceLayersClose::CloseLayers(std::move(midi), std::move(audio), 500ms, errors);
    });
    const bool returned = closing.wait_for(5s) == std::future_status::ready;
    const int stillClosing = DeviceLayersClose::StillClosing();
    server->Thaw();  // also lets a closing that kept the caller waiting end
    ASSERT_TRUE(returned) << "the wait for the closing outlasted its limit";
    EXPECT_FALSE(closing.get()) << "the layers closed on a frozen server";
    EXPECT_EQ(stillClosing, 1);
    EXPECT_TRUE(errors.empty()) << "messages of a closing that did not end";

    EXPECT_TRUE(WaitUntil([] { return DeviceLayersClose::StillClosing() == 0; }, 20s))
        << "the closing never ended once the server ran again";
}

// A call of the layer under test, run on a thread of the test's own while
// the server is stopped: whether it came back within `wait`, and how long
// it took. A call that never comes back is let go with the server.
struct BoundedCall {
    bool returned = false;
    std::chrono::steady_clock::duration took{};
};

BoundedCall CallOnStoppedServer(PrivateJackServer& server, const std::function<void()>& call,
                                std::chrono::milliseconds wait) {
    BoundedCall result;
    auto asked = std::async(std::launch::async, call);
    const auto start = std::chrono::steady_clock::now();
    result.returned = asked.wait_for(wait) == std::future_status::ready;
    result.took = std::chrono::steady_clock::now() - start;
    if (!result.returned) server.Thaw();  // lets the stuck call end before the test does
    return result;
}

// Calls of the layer, each run as CallOnStoppedServer runs it: every one
// comes back within `wait` and a little more.
struct NamedCall {
    const char* name;
    std::function<void()> run;
};

void EachReturnsWithin(PrivateJackServer& server, const std::vector<NamedCall>& calls,
                       std::chrono::milliseconds wait) {
    for (const NamedCall& call : calls) {
        SCOPED_TRACE(call.name);
        const BoundedCall asked = CallOnStoppedServer(server, call.run, 10s);
        ASSERT_TRUE(asked.returned) << "the call waited for the stopped server";
        EXPECT_LT(asked.took, wait + 2s);
    }
}

// What the MIDI window asks of the layer on the GUI thread (list the ports,
// open the chosen ones) while the server is stopped: each call returns
// within the bound, the user is told once that the server does not answer,
// and once the server runs again the layer lists and opens as before.
TEST_P(DeviceLayersOnServer, MidiListingAndOpeningWaitABoundedTimeAndSaySo) {
    constexpr auto WAIT = 300ms;
    probe = std::make_unique<JackMidiProbe>("kv-frozen-pads", Names{"pad"}, Names{"drum"});
    midi = std::make_unique<MidiDevices>(&store);
    midi->SetMessages(&boxes);
    ASSERT_FALSE(midi->GetInputDeviceNames().empty()) << ::testing::PrintToString(boxes.texts);

    midi->SetServerWait(WAIT);
    server->Freeze();
    EachReturnsWithin(*server,
                      {
                          {"list inputs", [this] { midi->GetInputDeviceNames(); }},
                          {"list outputs", [this] { midi->GetOutputDeviceNames(); }},
                          {"open inputs", [this] { midi->SetInputs({probe->SenderName(0)}); }},
                          {"open outputs", [this] { midi->SetOutputs({probe->ReceiverName(0)}); }},
                      },
                      WAIT);
    if (HasFatalFailure()) return;
    EXPECT_EQ(boxes.TextsCaptioned("Message"), Names{MidiDevices::NO_ANSWER});
    EXPECT_TRUE(midi->inputNames.empty());
    EXPECT_GE(midi->CallsStillWaiting(), 1);

    server->Thaw();
    ASSERT_TRUE(WaitUntil([this] { return midi->CallsStillWaiting() == 0; }, 20s))
        << "the call left waiting never ended once the server ran again";
    midi->SetServerWait(ServerWait::LIMIT);
    const Names inputs = midi->GetInputDeviceNames();
    EXPECT_NE(std::find(inputs.begin(), inputs.end(), probe->SenderName(0)), inputs.end());
    midi->SetInputs({probe->SenderName(0)});
    EXPECT_EQ(midi->inputNames, Names{probe->SenderName(0)});
}

// The MIDI window's OK on a stopped server while ports are open: opening
// the inputs waits its bound and says so; the outputs, asked for while that
// call still waits, are not opened, and the open ones they replace close
// off the GUI thread (closing them asks the server, which does not answer).
TEST_P(DeviceLayersOnServer, MidiPortsReplacedOnAStoppedServerNeverCloseOnTheCallersThread) {
    constexpr auto WAIT = 300ms;
    probe = std::make_unique<JackMidiProbe>("kv-frozen-pads", Names{"pad"}, Names{"drum"});
    midi = std::make_unique<MidiDevices>(&store);
    midi->SetMessages(&boxes);
    midi->SetInputs({probe->SenderName(0)});
    midi->SetOutputs({probe->ReceiverName(0)});
    midi->StartInputs();
    ASSERT_EQ(midi->inputNames, Names{probe->SenderName(0)});
    ASSERT_TRUE(midi->IsOutputOpen(0));

    midi->SetServerWait(WAIT);
    server->Freeze();
    EachReturnsWithin(*server,
                      {
                          {"stop the inputs", [this] { midi->StopInputs(); }},
                          {"open inputs", [this] { midi->SetInputs({probe->SenderName(0)}); }},
                          {"start the inputs", [this] { midi->StartInputs(); }},
                          {"open outputs", [this] { midi->SetOutputs({probe->ReceiverName(0)}); }},
                      },
                      WAIT);
    if (HasFatalFailure()) return;
    EXPECT_EQ(boxes.TextsCaptioned("Message"), Names{MidiDevices::NO_ANSWER});
    EXPECT_FALSE(midi->IsOutputOpen(0));

    server->Thaw();
    ASSERT_TRUE(WaitUntil([this] { return midi->CallsStillWaiting() == 0; }, 20s))
        << "the ports left closing never closed once the server ran again";
    midi->SetServerWait(ServerWait::LIMIT);
    midi->SetOutputs({probe->ReceiverName(0)});
    EXPECT_TRUE(midi->IsOutputOpen(0));
}

// What the audio windows, a kit load and the program's end ask of the audio
// layer on the GUI thread (open, start, stop and close its streams) while
// the server is stopped: each call returns within the bound, the user is
// told once that the server does not answer, no later call is made while
// the first one waits (a listing comes back empty at once, and says no
// more), and once the server runs again the call left waiting ends and the
// layer closes cleanly.
TEST_P(DeviceLayersOnServer, AudioStreamCallsWaitABoundedTimeAndSaySo) {
    constexpr auto WAIT = 300ms;
    using Step = std::function<void(AudioDevices&)>;
    const Step open = [](AudioDevices& layer) {
        layer.SetInputs({"system"});
        layer.SetOutputs({"system"});
    };
    const Step start = [](AudioDevices& layer) { layer.StartStreams(); };
    const Step stop = [](AudioDevices& layer) { layer.StopStreams(); };
    const Step close = [](AudioDevices& layer) { layer.CloseStreams(); };
    struct Case {
        const char* name;
        std::vector<Step> before;  // on the running server
        Step frozen;
    };
    const Case cases[] = {
        {"open", {}, open},
        {"start", {open}, start},
        {"stop", {open, start}, stop},
        {"close", {open, start}, close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        MakeAudioLayer("kv-frozen-audio");
        for (const Step& step : c.before) step(*audio);
        ASSERT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);

        audio->SetServerWait(WAIT);
        server->Freeze();
        const BoundedCall call = CallOnStoppedServer(
            *server, [&] { c.frozen(*audio); }, 10s);
        ASSERT_TRUE(call.returned) << "the call waited for the stopped server";
        EXPECT_LT(call.took, WAIT + 2s);
        EXPECT_GE(audio->CallsStillWaiting(), 1);
        const BoundedCall listing = CallOnStoppedServer(
            *server, [&] { EXPECT_TRUE(audio->GetInputDeviceNames(JACK_API).empty()); }, 10s);
        ASSERT_TRUE(listing.returned) << "a listing waited behind the call left waiting";
        EXPECT_LT(listing.took, WAIT);
        EXPECT_EQ(boxes.TextsCaptioned("Error"), Names{AudioDevices::NO_ANSWER});

        server->Thaw();
        ASSERT_TRUE(WaitUntil([this] { return audio->CallsStillWaiting() == 0; }, 20s))
            << "the call left waiting never ended once the server ran again";
        audio.reset();
    }
}

// The program's start makes its audio layer, which asks the server for its
// ports: on a stopped server that returns within the bound and says so,
// the layer lists nothing meanwhile, and once the server runs again it
// lists the server's devices.
TEST_P(DeviceLayersOnServer, AudioLayerMadeOnAStoppedServerSaysSoAndListsOnceItRuns) {
    server->Freeze();
    const BoundedCall made = CallOnStoppedServer(
        *server,
        [this] {
            audio = std::make_unique<AudioDevices>(&store, ui, boxes, nullptr, "kv-frozen-start");
        },
        ServerWait::LIMIT + 10s);
    ASSERT_TRUE(made.returned) << "making the layer waited for the stopped server";
    EXPECT_LT(made.took, ServerWait::LIMIT + 2s);
    EXPECT_TRUE(audio->GetInputApiNames().empty());
    EXPECT_EQ(boxes.TextsCaptioned("Error"), Names{AudioDevices::NO_ANSWER});

    server->Thaw();
    ASSERT_TRUE(WaitUntil([this] { return audio->CallsStillWaiting() == 0; }, 20s))
        << "the layer's start never ended once the server ran again";
    const Names apis = audio->GetInputApiNames();
    EXPECT_NE(std::find(apis.begin(), apis.end(), JACK_API), apis.end())
        << ::testing::PrintToString(apis);
    audio->inputSampleRate = 48000;
    const Names devices = audio->GetInputDeviceNames(JACK_API);
    EXPECT_NE(std::find(devices.begin(), devices.end(), "system"), devices.end())
        << ::testing::PrintToString(devices);
    EXPECT_EQ(boxes.TextsCaptioned("Error"), Names{AudioDevices::NO_ANSWER});
}

INSTANTIATE_TEST_SUITE_P(StoppedOrKilled, DeviceLayersOnServer, ::testing::Values(SIGSTOP),
                         [](const ::testing::TestParamInfo<int>&) {
                             return std::string("Frozen");
                         });

}  // namespace
