/*
 * Checks the audio device layer on a machine where no JACK server can be reached. Device listings
 * come back empty, and opening and starting with empty selections does nothing. Asking for an
 * unavailable host interface keeps the current one, and unknown device names leave empty stream
 * slots. Each test builds its own AudioDevices against recorders for windows, message boxes and
 * hits, then inspects its public fields.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioHitRecorder.h"
#include "AudioUiRecorder.h"
#include "tests/engine/MessageRecorder.h"
#include "devices/AudioDevices.h"

namespace {

// A machine without sound hardware and without a sound server: the layer
// comes up with nothing to offer and says nothing about it.
class AudioDevicesNoDevice : public testing::Test {
protected:
    // Set once for the whole suite, before any AudioDevices is built, so the JACK client neither
    // starts a server nor finds the one it is pointed at.
    static void SetUpTestSuite() {
        setenv("JACK_NO_START_SERVER", "1", 1);
        setenv("JACK_DEFAULT_SERVER", "korvadin-no-such-server", 1);
    }
    AudioUiRecorder ui;
    MessageRecorder boxes;
    AudioHitRecorder hits;
};

TEST_F(AudioDevicesNoDevice, EmptySelectionOpensNothingAndShowsNothing) {
    AudioDevices audio(nullptr, ui, boxes, &hits, "kv-unit");
    audio.inputSampleRate = 48000;
    AudioDevices::outputSampleRate = 48000;
    // Runs over whatever interfaces the library lists; if it lists none, nothing is checked here.
    for (const auto& api : audio.GetInputApiNames()) {
        EXPECT_TRUE(audio.GetInputDeviceNames(api).empty()) << api;
        EXPECT_TRUE(audio.GetOutputDeviceNames(api).empty()) << api;
    }
    audio.StopStreams();
    audio.CloseStreams();
    audio.LoadInputApi("");
    audio.SetInputs({});
    audio.LoadOutputApi("");
    audio.SetOutputs({});
    audio.StartStreams();
    audio.SetAudioBuffer(128);
    EXPECT_TRUE(audio.inputStreams.empty());
    EXPECT_TRUE(audio.outputStreams.empty());
    EXPECT_TRUE(audio.inputNames.empty());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(ui.windows.empty());
    EXPECT_EQ(audio.audioBuffer, 128);
}

TEST_F(AudioDevicesNoDevice, UnavailableInterfaceKeepsTheCurrentOneAndComplainsOnlyAboutItself) {
    struct Case {
        const char* current;
        const char* requested;
        bool message;
    };
    // Only a repeat request for the interface already in force shows a message. It appears twice
    // because the input and output loads each complain.
    const Case cases[] = {
        {"ASIO", "ASIO", true},  // asked again for the one in force, which is gone
        {"ASIO", "MME", false},  // another missing one: silently ignored
        {"", "Windows DirectSound", false},
        {"ASIO", "", false},  // empty: no change, no message
    };
    AudioDevices audio(nullptr, ui, boxes, &hits, "kv-unit");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        // Cleared per case so each expectation sees only the messages of its own two loads.
        boxes.texts.clear();
        audio.inputApi = c.current;
        audio.outputApi = c.current;
        audio.LoadInputApi(c.requested);
        audio.LoadOutputApi(c.requested);
        EXPECT_EQ(audio.inputApi, c.current);
        EXPECT_EQ(audio.outputApi, c.current);
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>(
                            2, "Error: atempting to load an audio API that is not available")
                      : std::vector<std::string>{};
        EXPECT_EQ(boxes.texts, expected);
    }
}

TEST_F(AudioDevicesNoDevice, NameOfNoDeviceLeavesItsSlotEmptyWithoutMessage) {
    AudioDevices audio(nullptr, ui, boxes, &hits, "kv-unit");
    audio.inputSampleRate = 48000;
    // Neither name matches a device, yet each keeps a slot with a null stream. That gives two
    // slots while inputNames stays empty.
    audio.SetInputs({"Drum Card", "Other"});
    EXPECT_EQ(audio.inputStreams.size(), 2u);
    for (const auto& s : audio.inputStreams) EXPECT_EQ(s.stream, nullptr);
    EXPECT_TRUE(audio.inputNames.empty());
    audio.StartStreams();
    audio.StopStreams();
    audio.CloseStreams();
    // Closing removes the empty slots as well.
    EXPECT_TRUE(audio.inputStreams.empty());
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(ui.windows.empty());
}

}  // namespace
