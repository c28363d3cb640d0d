// Float wave files whose values are not sound: a damaged sample holding NaN,
// an infinity or a value near the float limit. Once loaded or streamed every
// value is finite and within full scale, and so is the mixed output: a value
// that is no number or infinite plays as silence, a huge one as full scale.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "playback/SamplePlayer.h"

namespace {

constexpr int OUTPUT_RATE = 48000;
constexpr int FRAMES = 20000;       // converted, still within one stream ring
constexpr int DAMAGED_FRAME = 7000;  // in the streamed tail as well

// A decaying tone in continuous hiss, stereo, as a sample of a set would be.
std::vector<float> Sound() {
    std::mt19937 noise(7);
    std::uniform_real_distribution<float> hiss(-0.01f, 0.01f);
    std::vector<float> values(2 * FRAMES);
    for (int f = 0; f < FRAMES; ++f)
        for (int c = 0; c < 2; ++c)
            values[2 * f + c] = 0.8f * std::exp(-f / 4000.0f) *
                                    static_cast<float>(std::sin(2 * M_PI * (f / 90.0 + c / 4.0))) +
                                hiss(noise);
    return values;
}

struct Case {
    const char* name;
    float damaged;
    float mended;  // what the rule makes of it
};
const Case VALUES[] = {{"NaN", std::numeric_limits<float>::quiet_NaN(), 0.0f},
                       {"+Inf", std::numeric_limits<float>::infinity(), 0.0f},
                       {"-Inf", -std::numeric_limits<float>::infinity(), 0.0f},
                       {"3e38", 3e38f, 1.0f}};

class SoundValues : public testing::Test {
protected:
    // Everything one voice of `path` plays, holding `head` frames in memory.
    std::vector<float> Played(const std::string& path, int head) {
        const int index = player.Load(path, head);
        EXPECT_GE(index, 0);
        if (index < 0) return {};
        for (float v : player.Record(index)->data)
            EXPECT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << "held value " << v;
        player.Play(path, 0, false);
        std::vector<float> out, buffer(2 * 256);
        for (int i = 0; i < 1000 && player.ActiveVoices() > 0; ++i) {
            std::fill(buffer.begin(), buffer.end(), 0.0f);
            player.Mix(buffer.data(), 256, OUTPUT_RATE, 2);
            out.insert(out.end(), buffer.begin(), buffer.end());
        }
        player.Unload(path);
        return out;
    }

    TempFolder folder;
    MessageRecorder messages;
    SamplePlayer player{&messages, OUTPUT_RATE};
};

// {NaN, +Inf, -Inf, 3e38} x {48 kHz, 44.1 kHz} x {in memory, streamed}: the
// damaged file plays exactly as the same file with the value mended by the
// rule, and nothing non-finite or beyond full scale reaches the output.
TEST_F(SoundValues, DamagedValuesPlayAsTheRuleMendsThem) {
    const std::vector<float> clean = Sound();
    for (const Case& value : VALUES)
        for (int rate : {48000, 44100})
            for (int head : {-1, 1000}) {
                SCOPED_TRACE(testing::Message() << value.name << " at " << rate << " Hz, "
                                                << (head < 0 ? "in memory" : "streamed"));
                auto damaged = clean, mended = clean;
                damaged[2 * DAMAGED_FRAME] = value.damaged;
                mended[2 * DAMAGED_FRAME] = value.mended;
                const std::string bad = folder / "damaged.wav";
                const std::string good = folder / "mended.wav";
                ASSERT_TRUE(WriteWave(bad, rate, 2, damaged));
                ASSERT_TRUE(WriteWave(good, rate, 2, mended));
                const auto out = Played(bad, head);
                const auto expected = Played(good, head);
                ASSERT_GT(out.size(), 2u * DAMAGED_FRAME);
                ASSERT_EQ(out.size(), expected.size());
                int unsound = 0, different = 0;
                for (size_t i = 0; i < out.size(); ++i) {
                    unsound += std::isfinite(out[i]) && std::fabs(out[i]) <= 1.0f ? 0 : 1;
                    different += out[i] == expected[i] ? 0 : 1;
                }
                EXPECT_EQ(unsound, 0);
                EXPECT_EQ(different, 0);
                EXPECT_TRUE(messages.texts.empty());
            }
}

// Voices that together go beyond full scale leave the mixer at full scale.
TEST_F(SoundValues, TheMixedOutputStaysWithinFullScale) {
    const std::string loud = folder / "loud.wav";
    ASSERT_TRUE(WriteWave(loud, OUTPUT_RATE, 1, std::vector<float>(1000, 0.75f)));
    const std::string low = folder / "low.wav";
    ASSERT_TRUE(WriteWave(low, OUTPUT_RATE, 1, std::vector<float>(1000, -0.75f)));
    ASSERT_GE(player.Load(loud, -1), 0);
    ASSERT_GE(player.Load(low, -1), 0);
    std::vector<float> buffer(2 * 256, 0.0f);
    player.Play(loud, 0, true);
    player.Play(loud, 0, true);
    player.Mix(buffer.data(), 256, OUTPUT_RATE, 2);
    EXPECT_EQ(buffer, std::vector<float>(2 * 256, 1.0f));
    player.Stop(loud);
    for (int i = 0; i < 3; ++i) player.Play(low, 0, true);
    std::fill(buffer.begin(), buffer.end(), 0.0f);
    player.Mix(buffer.data(), 256, OUTPUT_RATE, 2);
    EXPECT_EQ(buffer, std::vector<float>(2 * 256, -1.0f));
}

}  // namespace
