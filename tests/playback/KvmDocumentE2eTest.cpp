// A media document on a real JACK server: playing it plays its backing audio
// through the sample bank and the audio layer, and what reaches
// system:monitor_1/2 is the audio value for value, from the clock's exact
// millisecond.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "AudioOutputSupport.h"
#include "JackAudioRecorder.h"
#include "KvmTestSupport.h"
#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "devices/AudioDevices.h"
#include "engine/TrackStore.h"
#include "playback/KvmDocument.h"
#include "playback/SamplePlayer.h"
#include "playback/SampleRecord.h"

namespace {

// Plays the document with `start` and returns what the monitor ports got.
std::vector<float> Played(KvmDocument& doc, SamplePlayer& bank, const std::string& name,
                          void (KvmDocument::*start)()) {
    JackAudioRecorder recorder(name);
    EXPECT_EQ(recorder.SampleRate(), 48000);
    TrackStore store;
    QuietUi ui;
    MessageRecorder audioErrors;
    {
        AudioDevices audio(&store, ui, audioErrors, nullptr, name + "-out");
        audio.SetOutputStartWait(0);
        audio.SetMixer(&bank);
        AudioDevices::outputSampleRate = 48000;
        audio.LoadOutputApi("JACK Audio Connection Kit");
        audio.SetOutputs({"system"});
        EXPECT_EQ(audio.outputNames, std::vector<std::string>{"system"})
            << audioErrors.texts.size();
        audio.StartStreams();
        (doc.*start)();
        EXPECT_TRUE(WaitUntilSilent(bank));
        audio.StopStreams();
    }
    std::vector<float> recorded = recorder.Take();
    const size_t first = FirstSound(recorded);
    recorded.erase(recorded.begin(), recorded.begin() + static_cast<long>(first));
    return recorded;
}

TEST(KvmDocumentOnJack, PlayingTheDocumentPlaysItsBackingAudioValueForValue) {
    const std::string pid = std::to_string(getpid());
    TempFolder temp;
    const std::string media = temp / "Player" + "/";
    std::filesystem::create_directories(media);
    // Half a second of stereo at the server's rate, every value distinct.
    const std::vector<float> values = RampFrames(24000, 2);
    ASSERT_TRUE(WriteWave(media + "song.wav", 48000, 2, values));
    MessageRecorder bankMessages;
    SamplePlayer bank(&bankMessages, 48000);
    ScriptedKvmUi ui;
    MessageRecorder boxes;
    KvmDocument doc(&bank, &ui, &boxes, media);
    ui.WillChoose(media, "song.kvm");
    doc.New();
    ASSERT_EQ(doc.GetAudioLength(), 500);

    std::vector<float> played = Played(doc, bank, "kv-kvm-" + pid, &KvmDocument::Play);
    ASSERT_GE(played.size(), values.size());
    played.resize(values.size());
    EXPECT_EQ(played, values);

    // From a paused position: the audio starts at the clock's millisecond.
    doc.Stop();
    doc.Seek(100);
    played = Played(doc, bank, "kv-kvm2-" + pid, &KvmDocument::PlayFromPosition);
    const std::vector<float> tail(values.begin() + 2 * 4800, values.end());
    ASSERT_GE(played.size(), tail.size());
    played.resize(tail.size());
    EXPECT_EQ(played, tail);
    EXPECT_TRUE(boxes.TextsCaptioned("Message").empty());
    EXPECT_TRUE(bankMessages.texts.empty());
}

}  // namespace
