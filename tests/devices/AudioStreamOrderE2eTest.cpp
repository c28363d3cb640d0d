// The order in which the audio layer opens, starts, stops and closes its
// streams, and the message each failing step shows, on a real JACK server
// with PortAudio's stream calls recorded (PortAudioCallLog).
#include <gtest/gtest.h>
#include <portaudio.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AudioBurstGenerator.h"
#include "AudioHitRecorder.h"
#include "AudioUiRecorder.h"
#include "tests/engine/MessageRecorder.h"
#include "PortAudioCallLog.h"
#include "devices/AudioDevices.h"

namespace {

using Calls = std::vector<std::string>;

// Two input devices A and B (pad generators) and the output S ("system"),
// opened and running.
class AudioStreamOrder : public testing::Test {
protected:
    // The process id goes into every client name so that two runs on one JACK server do not clash.
    // Generator A has 2 channels and B has 1.
    void SetUp() override {
        const std::string pid = std::to_string(getpid());
        padsA = std::make_unique<AudioBurstGenerator>("kv-order-a-" + pid, 2);
        padsB = std::make_unique<AudioBurstGenerator>("kv-order-b-" + pid, 1);
        // These map the real device names to the short labels the call log records, so
        // expectations read as "open A" and not as full port names.
        PortAudioCallLog::NameDevice(padsA->Name(), "A");
        PortAudioCallLog::NameDevice(padsB->Name(), "B");
        PortAudioCallLog::NameDevice("system", "S");
        audio = std::make_unique<AudioDevices>(nullptr, ui, boxes, &hits, "kv-order-" + pid);
        audio->inputSampleRate = 48000;
        AudioDevices::outputSampleRate = 48000;
        audio->SetOutputStartWait(0);
        audio->LoadInputApi(AudioBurstGenerator::HOST_API);
        audio->LoadOutputApi(AudioBurstGenerator::HOST_API);
        audio->SetInputs({padsA->Name(), padsB->Name()});
        audio->SetOutputs({"system"});
        audio->StartStreams();
        // The first start opens every stream before starting any. Inputs go in the order given,
        // then the output.
        ASSERT_EQ(PortAudioCallLog::Calls(),
                  (Calls{"open A", "open B", "open S", "start A", "start B", "start S"}));
        ASSERT_TRUE(boxes.texts.empty());
        // The device ids are kept for the slot checks in
        // InputThatFailsToOpenGivesItsSlotToTheNextName.
        deviceA = audio->inputStreams.at(0).parameters.device;
        deviceB = audio->inputStreams.at(1).parameters.device;
        // Clearing here means each test's expectations see only its own calls.
        PortAudioCallLog::Clear();
    }
    void TearDown() override {
        // Injected failures are cleared before the layer is destroyed, so its stops and closes
        // succeed. The log is cleared afterwards so destruction's calls do not reach the next
        // test.
        PortAudioCallLog::ClearFailures();
        audio.reset();
        PortAudioCallLog::Clear();
    }

    AudioUiRecorder ui;
    MessageRecorder boxes;
    AudioHitRecorder hits;
    std::unique_ptr<AudioBurstGenerator> padsA, padsB;
    std::unique_ptr<AudioDevices> audio;
    int deviceA = -1, deviceB = -1;
};

// The cases run in sequence on one layer, each from the state the previous one left. Stop leaves
// the streams stopped, start runs them again, and close removes them. Destruction comes last
// because it resets the layer.
TEST_F(AudioStreamOrder, EachOperationTouchesTheStreamsInItsOwnOrder) {
    struct Case {
        const char* name;
        std::function<void()> run;
        Calls calls;
    };
    const Case cases[] = {
        {"stop: inputs, then outputs",
         [&] { audio->StopStreams(); },
         {"stop A", "stop B", "stop S"}},
        {"start again: inputs, then outputs",
         [&] { audio->StartStreams(); },
         {"start A", "start B", "start S"}},
        {"close: each stream stopped and closed before the next",
         [&] { audio->CloseStreams(); },
         {"stop A", "close A", "stop B", "close B", "stop S", "close S"}},
        {"buffer size: all stopped, all closed, reopened by name, started",
         [&] {
             // The previous case closed everything, so the streams are reopened and started. The
             // log is then cleared so only SetAudioBuffer's calls are compared.
             audio->SetInputs({padsA->Name(), padsB->Name()});
             audio->SetOutputs({"system"});
             audio->StartStreams();
             PortAudioCallLog::Clear();
             audio->SetAudioBuffer(512);
         },
         {"stop A", "stop B", "stop S", "close A", "close B", "close S", "open A", "open B",
          "open S", "start A", "start B", "start S"}},
        {"destruction: stops, closes, then ends the library",
         [&] { audio.reset(); },
         {"stop A", "stop B", "stop S", "close A", "close B", "close S", "terminate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortAudioCallLog::Clear();
        c.run();
        EXPECT_EQ(PortAudioCallLog::Calls(), c.calls);
    }
    EXPECT_TRUE(boxes.texts.empty());
}

// Each case makes chosen PortAudio calls fail with a given code, then checks the error boxes in
// order and the code the layer keeps. In "stopping", stop B fails with the internal error and stop
// S times out. Two messages appear and the kept error is paTimedOut, because S fails last.
TEST_F(AudioStreamOrder, FailingStepsShowTheirMessagesInTheOrderTheyHappen) {
    const std::string internal = "-9986 - Internal PortAudio error";
    const std::string timedOut = "-9987 - Wait timed out";
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, PaError>> failures;
        std::function<void()> run;
        std::vector<std::string> messages;
        PaError error;  // what the layer keeps as its last result
    };
    const Case cases[] = {
        {"stopping",
         {{"stop B", paInternalError}, {"stop S", paTimedOut}},
         [&] { audio->StopStreams(); },
         {"An error occured stopping the Audio Input Callback, Error: " + internal,
          "An error occured stopping the Audio Output Callback, Error: " + timedOut},
         paTimedOut},
        {"starting",
         {{"start A", paTimedOut}, {"start S", paInternalError}},
         [&] {
             // Stopping first means the start calls act on stopped streams. Only the starts are
             // set to fail, so the stops add no messages.
             audio->StopStreams();
             audio->StartStreams();
         },
         {"An error occured starting the Audio Input Callback, Error: " + timedOut,
          "An error occured starting the Audio Output Callback, Error: " + internal},
         paInternalError},
        {"closing: a stream's stop and close messages come together",
         {{"stop A", paInternalError},
          {"close A", paTimedOut},
          {"stop B", paInternalError},
          {"close S", paInternalError}},
         [&] { audio->CloseStreams(); },
         {"An error occured stopping the Audio Input Callback, Error: " + internal,
          "An error occured closeing the Audio Input Stream, Error: " + timedOut,
          "An error occured stopping the Audio Input Callback, Error: " + internal,
          "An error occured closeing the Audio Output Stream, Error: " + internal},
         paInternalError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the three streams open and running.
        PortAudioCallLog::ClearFailures();
        // Each case rebuilds the three streams from scratch, since the previous case may have left
        // them stopped or closed.
        audio->StopStreams();
        audio->CloseStreams();
        audio->SetInputs({padsA->Name(), padsB->Name()});
        audio->SetOutputs({"system"});
        audio->StartStreams();
        boxes.texts.clear();
        // The kept error is reset so the check below sees only this case's result, not one left by
        // the rebuild.
        audio->error = paNoError;
        for (const auto& [call, code] : c.failures) PortAudioCallLog::Fail(call, code);
        c.run();
        EXPECT_EQ(boxes.texts, c.messages);
        EXPECT_EQ(audio->error, c.error);
    }
    // A failed close still gives the stream up: nothing is left open.
    PortAudioCallLog::ClearFailures();
    // The last case is closing, so these checks show that streams whose stop or close failed were
    // still dropped.
    EXPECT_TRUE(audio->inputStreams.empty());
    EXPECT_TRUE(audio->inputNames.empty());
    EXPECT_TRUE(audio->outputNames.empty());
}

// A name whose open fails loses its slot, so the next name moves into its index. A name that
// matches no device keeps a slot holding no stream. For example, names {"no such pads", A, B} with
// A failing give slots {-1, B}, opened {B} and one message.
TEST_F(AudioStreamOrder, InputThatFailsToOpenGivesItsSlotToTheNextName) {
    const std::string unavailable =
        "An error occured opening the audio stream, Error: -9985 - Device unavailable";
    const std::string a = padsA->Name(), b = padsB->Name();
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::vector<const char*> failingOpens;
        std::vector<int> slotDevices;  // -1: a slot without a stream
        std::vector<std::string> opened;
        size_t messages;
    };
    const Case cases[] = {
        {"A fails: B opens in slot 0", {a, b}, {"open A"}, {deviceB}, {b}, 1},
        {"B first, then A fails", {b, a}, {"open A"}, {deviceB}, {b}, 1},
        {"an unknown name keeps its slot, a failure does not",
         {"no such pads", a, b},
         {"open A"},
         {-1, deviceB},
         {b},
         1},
        {"both fail: nothing left", {a, b}, {"open A", "open B"}, {}, {}, 2},
        {"nothing fails", {a, b}, {}, {deviceA, deviceB}, {a, b}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PortAudioCallLog::ClearFailures();
        audio->StopStreams();
        audio->CloseStreams();
        boxes.texts.clear();
        ui.windows.clear();
        // Each listed open fails with paDeviceUnavailable, which gives the "-9985 - Device
        // unavailable" text expected above.
        for (const char* call : c.failingOpens) PortAudioCallLog::Fail(call, paDeviceUnavailable);
        audio->SetInputs(c.names);
        audio->StartStreams();
        std::vector<int> devices;
        for (const AudioInputStream& s : audio->inputStreams) {
            // A slot with no stream is recorded as -1, matching the table's marker. Each stream
            // that did open must also be running.
            devices.push_back(s.stream != nullptr ? s.parameters.device : -1);
            if (s.stream != nullptr) {
                EXPECT_EQ(Pa_IsStreamActive(s.stream), 1);
            }
        }
        EXPECT_EQ(devices, c.slotDevices);
        EXPECT_EQ(audio->inputNames, c.opened);
        EXPECT_EQ(boxes.texts, std::vector<std::string>(c.messages, unavailable));
        // A detection window appears once for each input that actually opened, so failed and
        // unknown names show none.
        EXPECT_EQ(ui.windows.size(), c.opened.size()) << "only an opened input learns its floors";
    }
}

}  // namespace
