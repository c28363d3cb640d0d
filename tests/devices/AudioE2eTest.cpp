#include <gtest/gtest.h>
#include <portaudio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "AudioBurstGenerator.h"
#include "AudioUiRecorder.h"
#include "tests/engine/MessageRecorder.h"
#include "JackMidiProbe.h"
#include "devices/AudioDevices.h"
#include "devices/AudioMixer.h"
#include "devices/MidiDevices.h"
#include "engine/MidiOutput.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "WaitUntil.h"

namespace {

using namespace std::chrono_literals;

class MixerRecorder : public AudioMixer {
public:
    void Mix(float* buffer, unsigned long frames, int sampleRate, int channels) override {
        for (unsigned long i = 0; i < frames * channels; ++i)
            if (buffer[i] != 0.0f) dirty = true;
        rate = sampleRate;
        channelCount = channels;
        buffer[0] = 0.5f;  // what a voice would add; the next call must see it cleared
        ++calls;
    }
    void ReloadSamples(int sampleRate) override { reloads.push_back(sampleRate); }
    std::atomic<int> calls{0};
    std::atomic<bool> dirty{false};
    std::atomic<int> rate{0}, channelCount{0};
    std::vector<int> reloads;
};

// A generator with two pads, the audio layer on JACK and a kit of two
// Trigger tracks (notes 36 and 37 on channel 10) listening to them.
class AudioOnJack : public testing::Test {
protected:
    void SetUp() override {
        const std::string pid = std::to_string(getpid());
        generator = std::make_unique<AudioBurstGenerator>("kv-pads-" + pid, 2);
        probe = std::make_unique<JackMidiProbe>("kv-notes-" + pid, std::vector<std::string>{},
                                                std::vector<std::string>{"in"});
        // The notes leave through the program's MIDI layer.
        setenv("KORVADIN_MIDI_API", "jack", 1);
        midi = std::make_unique<MidiDevices>(&store);
        midi->SetMessages(&boxes);
        midi->SetOutputs({probe->ReceiverName(0)});
        ASSERT_TRUE(midi->IsOutputOpen(0));
        Process::SetMidiOutput(midi.get());
        Process::SetTrackStore(&store);
        Process::StartClock();
        Process::ready = true;
        audio = std::make_unique<AudioDevices>(&store, ui, boxes, nullptr, "kv-audio-" + pid);
        audio->inputSampleRate = 48000;
        AudioDevices::outputSampleRate = 48000;
        audio->SetOutputStartWait(0);
        audio->SetMixer(&mixer);
    }
    void TearDown() override {
        audio.reset();
        Process::SetMidiOutput(nullptr);
        midi.reset();
        Process::ready = false;
        Process::SetTrackStore(nullptr);
    }
    void OpenPads() {
        audio->LoadInputApi(AudioBurstGenerator::HOST_API);
        audio->SetInputs({generator->Name()});
        ASSERT_EQ(audio->inputStreams.size(), 1u);
        const int device = audio->inputStreams[0].parameters.device;
        for (int ch = 0; ch < 2; ++ch) {
            store.AddTriggerTrack();
            store.tracks[ch + 1].inputId[0] = 200000 + device * 1000 + ch;
        }
    }
    // Starts the streams, lets the floors be learned and waits until the
    // notes' receiver is connected.
    void StartLearned() {
        audio->StartStreams();
        ASSERT_TRUE(WaitUntil([&] { return ui.ended.load() == 1; }, 6000ms));
        ASSERT_TRUE(probe->WaitConnected(false, 0, 1000ms));
    }
    // Plays the series and returns what arrived once `expected` messages
    // are in, and a little longer for a doubled one to show. Only note-ons
    // when `notesOnly`.
    std::vector<std::vector<unsigned char>> PlayAndCollect(const std::vector<Burst>& bursts,
                                                           size_t expected, bool notesOnly) {
        probe->ClearReceived(0);
        generator->Play(bursts);
        const auto length = std::chrono::milliseconds(
            bursts.empty() ? 0 : bursts.back().offset * 1000 / int64_t(generator->SampleRate()));
        EXPECT_TRUE(WaitUntil([&] { return generator->Done(); }, 8000ms + length));
        probe->WaitFor(0, expected, 3000ms);
        std::vector<std::vector<unsigned char>> messages;
        for (const auto& m : probe->CollectFor(0, 300ms))
            if (!notesOnly || m.bytes[2] != 0) messages.push_back(m.bytes);
        return messages;
    }

    TrackStore store;
    AudioUiRecorder ui;
    // The error boxes of both layers.
    MessageRecorder boxes;
    MixerRecorder mixer;
    std::unique_ptr<AudioBurstGenerator> generator;
    std::unique_ptr<JackMidiProbe> probe;
    std::unique_ptr<MidiDevices> midi;
    std::unique_ptr<AudioDevices> audio;
};

TEST_F(AudioOnJack, BurstsOnTheInputsArriveAsNotesWithTheirVelocities) {
    const auto apis = audio->GetInputApiNames();
    ASSERT_NE(std::find(apis.begin(), apis.end(), AudioBurstGenerator::HOST_API), apis.end());
    const auto devices = audio->GetInputDeviceNames(AudioBurstGenerator::HOST_API);
    ASSERT_NE(std::find(devices.begin(), devices.end(), generator->Name()), devices.end());
    OpenPads();
    audio->StartStreams();
    EXPECT_EQ(ui.windows, std::vector<std::string>{"Detecting Threshold, do not play . . ."});
    // The pads stay quiet while the floors are learned, then the window goes.
    ASSERT_TRUE(WaitUntil([&] { return ui.ended.load() == 1; }, 6000ms));

    // peak (v + 0.5) / 127 through the default zone (500 %, level 100) is v.
    struct Hit {
        int channel;
        int velocity;
        int64_t offset;
    };
    const Hit hits[] = {{0, 20, 0},     {1, 50, 3000},   {0, 127, 6000}, {1, 1, 9000},
                        {0, 64, 12000}, {1, 100, 12400}, {0, 90, 16000}, {1, 110, 19000},
                        {0, 33, 22000}, {1, 127, 22050}};
    std::vector<Burst> bursts;
    for (const Hit& h : hits)
        bursts.push_back(
            {h.channel, h.velocity == 127 ? 1.0f : (h.velocity + 0.5f) / 127.0f, h.offset});
    generator->Play(bursts);
    ASSERT_TRUE(WaitUntil([&] { return generator->Done(); }, 3000ms));

    const size_t expected = 2 * std::size(hits);  // each note-on with its note-off
    probe->WaitFor(0, expected, 3000ms);
    const auto got = probe->CollectFor(0, 300ms);  // time for a doubled note to show
    ASSERT_EQ(got.size(), expected) << "no note lost, none doubled";
    std::vector<std::vector<unsigned char>> notes, offs;
    for (const auto& m : got) (m.bytes[2] ? notes : offs).push_back(m.bytes);
    std::vector<std::vector<unsigned char>> want;
    for (const Hit& h : hits)
        want.push_back({0x99, static_cast<unsigned char>(36 + h.channel),
                        static_cast<unsigned char>(h.velocity)});
    EXPECT_EQ(notes, want);
    EXPECT_EQ(offs.size(), std::size(hits));
    EXPECT_TRUE(boxes.texts.empty());
}

// Real triggers: every hit decays exponentially (2 to 50 ms), some ring, and
// the other pad hears a weaker copy. Each hit is one note with its velocity.
TEST_F(AudioOnJack, RealTriggerTailsGiveOneNotePerHit) {
    OpenPads();
    StartLearned();

    const double rate = generator->SampleRate();
    std::vector<Burst> bursts;
    std::vector<std::vector<unsigned char>> want;
    int64_t at = 0;
    const int velocities[] = {100, 40, 120, 70};
    for (double decayMs : {2.0, 5.0, 10.0, 20.0, 50.0}) {
        const double decay = decayMs * rate / 1000.0;
        for (int k = 0; k < 4; ++k) {
            const int v = velocities[k];
            Burst b{k % 2, (v + 0.5f) / 127.0f, at, decay};
            b.ringCycleFrames = k == 1 ? rate / 220.0 : 0.0;
            b.crossShare = 0.15f;
            bursts.push_back(b);
            want.push_back(
                {0x99, static_cast<unsigned char>(36 + k % 2), static_cast<unsigned char>(v)});
            // The previous tail has fallen under half a velocity step by the
            // next hit, so its peak is its own.
            at += static_cast<int64_t>(7 * decay) + 1500;
        }
    }
    const auto got = PlayAndCollect(bursts, 2 * want.size(), false);
    std::vector<std::vector<unsigned char>> notes;
    for (const auto& m : got)
        if (m[2] != 0) notes.push_back(m);
    EXPECT_EQ(notes, want) << "one note per hit, none lost, none doubled";
    EXPECT_EQ(got.size(), 2 * want.size()) << "each note-on with its note-off";
}

// A stage is noisy: both pads carry a real input's hiss from before the
// floors are learned and on through the playing. Every hit after the
// learning is one note, its velocity measured over the learned floor.
TEST_F(AudioOnJack, NoisyPadsPlayEveryHitAfterLearningTheirHiss) {
    const float hiss = 0.01f;
    generator->SetNoise(hiss);
    OpenPads();
    StartLearned();

    const double rate = generator->SampleRate();
    std::vector<Burst> bursts;
    int64_t at = 0;
    const int velocities[] = {100, 25, 120, 12, 70, 40};
    for (double decayMs : {10.0, 50.0}) {
        const double decay = decayMs * rate / 1000.0;
        for (int k = 0; k < 6; ++k) {
            Burst b{k % 2, (velocities[k] + 0.5f) / 127.0f, at, decay};
            b.ringCycleFrames = k == 2 ? rate / 220.0 : 0.0;
            bursts.push_back(b);
            at += static_cast<int64_t>(7 * decay) + 1500;
        }
    }
    const auto notes = PlayAndCollect(bursts, 2 * bursts.size(), true);
    ASSERT_EQ(notes.size(), bursts.size()) << "one note per hit, none lost, none doubled";
    const HitDetector& detector = *audio->inputStreams[0].detector;
    for (size_t k = 0; k < bursts.size(); ++k) {
        const int ch = bursts[k].channel;
        const double floor = detector.GetChannel(ch).noiseFloor;
        EXPECT_GT(floor, 0.0) << "the floor learned the hiss";
        EXPECT_EQ(notes[k][1], 36 + ch) << k;
        EXPECT_NEAR(notes[k][2], HitDetector::Velocity(5.0f * bursts[k].peak, floor),
                    1 + 127 * hiss / (1 - floor))
            << k;
    }
}

// The drummer moves between the pads loud and soft every 150 ms, then every
// 120 ms, on 10 ms tails (and 8 ms ones), while a white hiss of +-0.01 sits
// on every sample of both inputs from before the floors are learned. The
// soft hits (10 to 20 times the hiss) come long after the other pad's loud
// burst has died away: every hit is one note on its own pad, none lost, none
// extra.
TEST_F(AudioOnJack, PadsTakingTurnsInWhiteHissPlayEverySoftHit) {
    generator->SetNoise(0.01f, InputNoise::WHITE_DRAWS);
    OpenPads();
    StartLearned();

    const double rate = generator->SampleRate();
    const float peaks[] = {0.9f, 0.2f, 0.6f, 0.1f, 1.0f, 0.35f, 0.5f, 0.15f};
    const std::pair<int, double> series[] = {{150, 10.0}, {120, 10.0}, {120, 8.0}};
    for (auto [turnMs, tailMs] : series) {
        SCOPED_TRACE(testing::Message() << "every " << turnMs << " ms, tails of " << tailMs);
        const int64_t turn = static_cast<int64_t>(rate) * turnMs / 1000;
        std::vector<Burst> bursts;
        std::vector<int> want;
        for (int k = 0; k < 64; ++k) {
            // a drummer's hand: a little early or late
            bursts.push_back({k % 2, peaks[k % 8], k * turn + (k * 53) % 161, tailMs * rate / 1000});
            want.push_back(36 + k % 2);
        }
        const auto notes = PlayAndCollect(bursts, 2 * bursts.size(), true);
        std::vector<int> got;
        std::string heard;
        for (const auto& m : notes) {
            got.push_back(m[1]);
            heard += std::to_string(m[1]) + "/" + std::to_string(m[2]) + " ";
        }
        EXPECT_EQ(got, want) << "one note per hit on its own pad, none lost, none extra: "
                             << heard;
    }
}

// A pad with its head on the first input and its rim on the second, one
// track of two zones that sends its hit position: the rim sensor hears each
// head stroke at a share of its size. Every stroke is one note on the head
// with the position of the rim's share, resolved inside the hit (nothing
// here runs the engine's idle resolver, so a group left waiting never plays),
// and its note-off at once: note-offs are on, as on every new track.
TEST_F(AudioOnJack, TwoZonePadPlaysEveryStrokeWithItsRimPosition) {
    audio->LoadInputApi(AudioBurstGenerator::HOST_API);
    audio->SetInputs({generator->Name()});
    ASSERT_EQ(audio->inputStreams.size(), 1u);
    const int device = audio->inputStreams[0].parameters.device;
    store.AddTriggerTrack();
    TrackRecord& pad = store.tracks[1];
    pad.zoneCount = 2;
    for (int ch = 0; ch < 2; ++ch) pad.inputId[ch] = 200000 + device * 1000 + ch;
    pad.ccOutput = true;
    StartLearned();

    const double decay = 10 * generator->SampleRate() / 1000.0;
    std::vector<Burst> bursts;
    std::vector<std::vector<unsigned char>> want;
    int64_t at = 0;
    const int velocities[] = {110, 60, 127, 85};
    for (float share : {0.2f, 0.35f, 0.5f, 0.75f, 1.0f}) {
        for (int v : velocities) {
            Burst b{0, v == 127 ? 1.0f : (v + 0.5f) / 127.0f, at, decay};
            b.crossShare = share;
            bursts.push_back(b);
            const int head = HitDetector::Velocity(5.0f * b.peak, 0.0);
            const int rim = HitDetector::Velocity(float(5.0 * double(b.peak * share)), 0.0);
            const int position = head > rim ? (rim * 100 / head) * 127 / 100 : 127;
            want.push_back({0xB9, 1, static_cast<unsigned char>(position)});
            want.push_back({0x99, 36, static_cast<unsigned char>(head)});
            want.push_back({0x89, 36, 0});
            at += static_cast<int64_t>(12 * decay) + 1500;
        }
    }
    EXPECT_EQ(PlayAndCollect(bursts, want.size(), false), want)
        << "position, note and note-off of every stroke, in order";
}

TEST_F(AudioOnJack, WrongRateIsRefusedWithTheLibraryTextAndNothingOpens) {
    audio->inputSampleRate = 44100;
    audio->LoadInputApi(AudioBurstGenerator::HOST_API);
    const auto devices = audio->GetInputDeviceNames(AudioBurstGenerator::HOST_API);
    EXPECT_EQ(std::find(devices.begin(), devices.end(), generator->Name()), devices.end());
    audio->SetInputs({"no such pads", generator->Name()});
    EXPECT_EQ(
        boxes.texts,
        std::vector<std::string>{
            "The Audio Device does no support this format, Error: -9997 - Invalid sample rate"});
    EXPECT_EQ(audio->error, paInvalidSampleRate);
    ASSERT_EQ(audio->inputStreams.size(), 1u);  // the unknown name keeps an empty slot
    EXPECT_EQ(audio->inputStreams[0].stream, nullptr);
    EXPECT_TRUE(audio->inputNames.empty());
    EXPECT_TRUE(ui.windows.empty());
}

TEST_F(AudioOnJack, ReopeningTheInputsBringsTheOutputsBackAndRelearnsTheFloors) {
    OpenPads();
    audio->LoadOutputApi(AudioBurstGenerator::HOST_API);
    audio->SetOutputs({"system"});
    audio->StartStreams();
    ASSERT_EQ(audio->outputNames, std::vector<std::string>{"system"});
    ASSERT_TRUE(WaitUntil([&] { return mixer.calls.load() > 10; }, 2000ms));

    struct Path {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> errors;
    };
    const Path paths[] = {
        {"buffer size", [&] { audio->SetAudioBuffer(0); }, {}},
        {"control panel",
         [&] { audio->ShowAsioControlPanel("system"); },
         {"Error opening Asio Control Panel   Code:-9979"}},
        {"input selection", [&] { audio->ReopenInputs({generator->Name()}); }, {}},
    };
    size_t windows = ui.windows.size();
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        boxes.texts.clear();
        p.run();
        EXPECT_EQ(boxes.texts, p.errors);
        EXPECT_EQ(audio->inputNames, std::vector<std::string>{generator->Name()});
        EXPECT_EQ(audio->outputNames, std::vector<std::string>{"system"});
        EXPECT_EQ(ui.windows.size(), windows + 1) << "reopened inputs learn their floors again";
        windows = ui.windows.size();
        const int before = mixer.calls.load();
        EXPECT_TRUE(WaitUntil([&] { return mixer.calls.load() > before + 10; }, 2000ms))
            << "the outputs play again";
    }
    EXPECT_FALSE(mixer.dirty.load()) << "every block reaches the mixer cleared";
    EXPECT_EQ(mixer.rate.load(), 48000);
    EXPECT_EQ(mixer.channelCount.load(), 2);
    EXPECT_EQ(mixer.reloads, std::vector<int>(4, 48000));
}

}  // namespace

namespace {

// At the program's end the streams are silenced before anything they reach
// goes, without asking the server: from then on a hit plays no note and the
// mixer is not called, although the streams still run.
TEST_F(AudioOnJack, SilencedStreamsPassNothingOnWhileTheyStillRun) {
    OpenPads();
    audio->LoadOutputApi(AudioBurstGenerator::HOST_API);
    audio->SetOutputs({"system"});
    audio->StartStreams();
    ASSERT_TRUE(WaitUntil([&] { return ui.ended.load() == 1; }, 6000ms));
    ASSERT_TRUE(probe->WaitConnected(false, 0, 10000ms));
    generator->Play({{0, 100.5f / 127.0f, 0}});
    ASSERT_EQ(probe->WaitFor(0, 2, 3000ms).size(), 2u) << "a hit plays before";
    ASSERT_TRUE(WaitUntil([&] { return mixer.calls.load() > 10; }, 2000ms));

    audio->SilenceStreams();
    probe->ClearReceived(0);
    const int mixed = mixer.calls.load();
    generator->Play({{1, 100.5f / 127.0f, 0}, {0, 60.5f / 127.0f, 4800}});
    ASSERT_TRUE(WaitUntil([&] { return generator->Done(); }, 3000ms));
    EXPECT_TRUE(probe->CollectFor(0, 300ms).empty()) << "a silenced input played a note";
    EXPECT_EQ(mixer.calls.load(), mixed) << "a silenced output still mixed";
    EXPECT_TRUE(Pa_IsStreamActive(audio->inputStreams[0].stream) == 1);
    EXPECT_TRUE(Pa_IsStreamActive(audio->outputStreams[0].stream) == 1);
}

}  // namespace
