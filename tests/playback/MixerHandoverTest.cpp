// The mixer and the GUI side share no lock: voices are handed over through
// their states. These tests start and stop voices from another thread while
// buffers are mixed, and check the mixed values exactly against the sum of
// the samples' own values, in memory and streamed, across the join of the
// head and the tail.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "playback/SamplePlayer.h"
#include "playback/StreamReader.h"

namespace {

constexpr int RATE = 48000;
// Tails in these tests are shorter than a stream's ring, so the whole tail is
// read before the voice starts and no buffer depends on the reader's pace.
constexpr int SHORT_FRAMES = 20000;
static_assert(SHORT_FRAMES < 32768, "the tail must fit into one ring");

std::vector<float> Scaled(std::vector<float> values, float gain) {
    for (float& v : values) v *= gain;
    return values;
}

class MixerHandover : public testing::Test {
protected:
    std::string Wave(const std::string& name, int channels, const std::vector<float>& values) {
        const std::string path = folder / name;
        EXPECT_TRUE(WriteWave(path, RATE, channels, values));
        return path;
    }
    // Mixes `buffers` buffers of `frames` frames into one stereo stream.
    std::vector<float> Mix(int buffers, unsigned long frames) {
        std::vector<float> out;
        std::vector<float> buffer(frames * 2);
        for (int i = 0; i < buffers; ++i) {
            std::fill(buffer.begin(), buffer.end(), 0.0f);
            player.Mix(buffer.data(), frames, RATE, 2);
            out.insert(out.end(), buffer.begin(), buffer.end());
        }
        return out;
    }

    TempFolder folder;
    MessageRecorder messages;
    SamplePlayer player{&messages, RATE};
};

// One voice as the old frame-by-frame mixer played it: from `start` (an
// interleaved value), frame by frame, a mono value on both channels.
struct Voice {
    const std::vector<float>* values;
    int channels;
    int start;
};

std::vector<float> Reference(const std::vector<Voice>& voices, size_t outputFrames) {
    std::vector<float> out(outputFrames * 2, 0.0f);
    // Voice by voice, as the mixer adds them: each value's sum in voice order.
    for (const Voice& v : voices) {
        for (size_t f = 0; f < outputFrames; ++f) {
            const size_t at = static_cast<size_t>(v.start) + f * v.channels;
            if (at >= v.values->size()) break;
            const float left = (*v.values)[at];
            out[2 * f] += left;
            out[2 * f + 1] += v.channels > 1 ? (*v.values)[at + 1] : left;
        }
    }
    return out;
}

// Three voices at once, two of them with a head in memory and a tail from the
// file, at buffer sizes that put the head's end inside a buffer: the output is
// value for value the sum the old mixer made.
TEST_F(MixerHandover, BlockMixIsBitExactWithFrameByFrameMixing) {
    const auto stereo = Scaled(RampFrames(SHORT_FRAMES, 2), 0.3f);
    const auto mono = Scaled(SineFrames(SHORT_FRAMES, 1, 97.0), 0.6f);
    const auto whole = Scaled(SineFrames(SHORT_FRAMES / 2, 2, 31.0), 0.5f);
    const std::string a = Wave("stereo.wav", 2, stereo);
    const std::string b = Wave("mono.wav", 1, mono);
    const std::string c = Wave("whole.wav", 2, whole);
    struct Case {
        int stereoHead, monoHead;  // frames in memory (-1 all)
        unsigned long frames;      // per buffer
    } cases[] = {{1000, 777, 256}, {0, 0, 100}, {-1, 5001, 1000}, {12345, -1, 64}, {1, 1, 257}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.stereoHead << " " << k.monoHead << " " << k.frames);
        ASSERT_GE(player.Load(a, k.stereoHead), 0);
        ASSERT_GE(player.Load(b, k.monoHead), 0);
        ASSERT_GE(player.Load(c, -1), 0);
        player.Play(a, 2 * 300, true);
        player.Play(b, 0, true);
        player.Play(c, 2 * 5, true);
        const int buffers = static_cast<int>(SHORT_FRAMES / k.frames) + 2;
        const auto out = Mix(buffers, k.frames);
        const auto expected =
            Reference({{&stereo, 2, 600}, {&mono, 1, 0}, {&whole, 2, 10}}, out.size() / 2);
        ASSERT_EQ(out.size(), expected.size());
        for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expected[i]) << "value " << i;
        EXPECT_EQ(player.ActiveVoices(), 0);
        EXPECT_EQ(player.StreamUnderruns(), 0);
    }
}

// Another thread starts and stops voices while this one mixes without pause.
// Every Stop returns only once no buffer reads the voice any more: a buffer
// mixed after Stop has returned holds nothing of it, and its record and
// stream can go at once.
TEST_F(MixerHandover, VoicesStartedAndStoppedFromAnotherThreadWhileMixing) {
    // Values that sum exactly: every output value is a multiple of 1/1024.
    const std::string held = Wave("held.wav", 1, std::vector<float>(SHORT_FRAMES, 1.0f / 64));
    const std::string tail = Wave("tail.wav", 2, std::vector<float>(2 * SHORT_FRAMES, 1.0f / 1024));
    ASSERT_GE(player.Load(held, -1), 0);
    ASSERT_GE(player.Load(tail, 100), 0);

    constexpr int ROUNDS = 300;
    std::atomic<int> round{0};     // set by the other thread once a round's Stop returned
    std::atomic<int> checked{0};   // set by the mixer once it mixed a buffer after that
    std::atomic<bool> done{false};
    std::thread gui([&] {
        for (int r = 1; r <= ROUNDS; ++r) {
            player.Play(held, 0, true);
            player.Play(tail, 2 * (r % 50), true);
            player.Play(tail, 0, true);
            player.Stop(tail);
            player.Stop(held);
            round.store(r);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (checked.load() < r && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
        done.store(true);
    });
    std::vector<float> buffer(2 * 64);
    int64_t heard = 0;  // buffers in which some voice sounded
    bool silentAfterStop = true, whole = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (!done.load() && std::chrono::steady_clock::now() < deadline) {
        const int stoppedRound = round.load();
        std::fill(buffer.begin(), buffer.end(), 0.0f);
        player.Mix(buffer.data(), 64, RATE, 2);
        bool sounding = false;
        for (float v : buffer) {
            sounding = sounding || v != 0.0f;
            const float units = v * 1024;
            whole = whole && units == std::floor(units) && v >= 0.0f && v <= 3.0f / 64;
        }
        heard += sounding ? 1 : 0;
        // The other thread starts no voice between a round's Stop and this
        // buffer's check of it.
        if (stoppedRound > checked.load()) {
            silentAfterStop = silentAfterStop && !sounding;
            checked.store(stoppedRound);
        }
    }
    gui.join();
    EXPECT_TRUE(done.load());
    EXPECT_TRUE(whole) << "a buffer held a value that is no sum of the voices' values";
    EXPECT_TRUE(silentAfterStop) << "a voice was heard after its Stop returned";
    EXPECT_GT(heard, 0);
    EXPECT_EQ(player.ActiveVoices(), 0);
    EXPECT_EQ(Mix(1, 64), std::vector<float>(2 * 64, 0.0f));
}

// With no voice streaming the reader thread sleeps: it looks at the rings
// when a stream is put in and while a tail is left to read, never on its own.
TEST(StreamReaderIdle, TheReaderSleepsWhileNoTailIsLeftToRead) {
    StreamReader reader(4);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (reader.Passes() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(reader.Passes(), 0);
    const int64_t settled = reader.Passes();
    // Long enough for many passes of a reader that wakes on a period.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(reader.Passes(), settled);
}

}  // namespace
