// The sample bank behind the audio layer's output on a real JACK server: what
// the bank plays reaches system:monitor_1/2 value for value, streamed tail
// included, with no gap.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "AudioOutputSupport.h"
#include "JackAudioRecorder.h"
#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "devices/AudioDevices.h"
#include "engine/TrackStore.h"
#include "playback/SamplePlayer.h"

namespace {

// Noise that never repeats a value, so that any gap, repeat or shift shows.
std::vector<float> Noise(int frames, int channels) {
    std::vector<float> values(static_cast<size_t>(frames) * channels);
    uint32_t x = 12345;
    for (float& v : values) {
        x = x * 1664525u + 1013904223u;
        v = static_cast<float>((x >> 8) & 0xFFFF) / 65536.0f - 0.5f;
        if (v == 0.0f) v = 0.25f;
    }
    return values;
}

TEST(SampleOutputOnJack, PlayedSampleArrivesOnTheMonitorPortsValueForValue) {
    const std::string pid = std::to_string(getpid());
    TempFolder folder;
    MessageRecorder messages;
    // A 2 s stereo sample at 44.1 kHz: converted to the server's 48 kHz when
    // loaded, 0.1 s of it in memory, the rest streamed.
    const std::string path = folder / "noise.wav";
    ASSERT_TRUE(WriteWave(path, 44100, 2, Noise(88200, 2)));

    JackAudioRecorder recorder("kv-monitor-" + pid);
    ASSERT_EQ(recorder.SampleRate(), 48000);
    SamplePlayer expected(&messages, 48000);
    ASSERT_EQ(expected.Load(path, -1), 0);
    const std::vector<float> converted = expected.Record(0)->data;
    ASSERT_EQ(converted.size(), 2u * 96000);

    TrackStore store;
    QuietUi ui;
    MessageRecorder audioErrors;
    SamplePlayer bank(&messages, 44100);
    {
        AudioDevices audio(&store, ui, audioErrors, nullptr, "kv-bank-" + pid);
        audio.SetOutputStartWait(0);
        audio.SetMixer(&bank);
        AudioDevices::outputSampleRate = 48000;
        audio.LoadOutputApi("JACK Audio Connection Kit");
        ASSERT_EQ(bank.Load(path, 4410), 0);
        audio.SetOutputs({"system"});
        ASSERT_EQ(audio.outputNames, std::vector<std::string>{"system"})
            << audioErrors.texts.size();
        audio.StartStreams();  // reloads the sample for the 48 kHz output
        ASSERT_EQ(bank.Record(0)->sampleRate, 48000);
        ASSERT_TRUE(bank.Record(0)->streamed);
        bank.Play(path, 0, false);
        EXPECT_TRUE(WaitUntilSilent(bank));
        audio.StopStreams();
    }
    const std::vector<float> recorded = recorder.Take();
    const size_t start = FirstSound(recorded);
    ASSERT_LT(start + converted.size(), recorded.size() + 1) << "the sample was cut short";
    const size_t offset = FirstSound(converted);
    ASSERT_GE(start, offset);
    const std::vector<float> played(recorded.begin() + (start - offset),
                                    recorded.begin() + (start - offset) + converted.size());
    size_t mismatches = 0, first = converted.size();
    for (size_t i = 0; i < converted.size(); ++i)
        if (played[i] != converted[i]) {
            ++mismatches;
            first = std::min(first, i);
        }
    EXPECT_EQ(mismatches, 0u) << "first difference at value " << first;
    EXPECT_EQ(bank.StreamUnderruns(), 0);
    for (size_t i = start - offset + converted.size(); i < recorded.size(); ++i)
        ASSERT_EQ(recorded[i], 0.0f) << "sound after the sample's end";
    EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
