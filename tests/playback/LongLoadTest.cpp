// Long loads: a low-rate file converts to many values at the output rate.
// The conversion runs beside the loading thread, which turns its wait (the
// GUI's event loop) meanwhile; a close request stops it within a stretch, and
// what it makes is exactly what the one-piece conversion makes.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "SoundFiles.h"
#include "tests/engine/MessageRecorder.h"
#include "playback/SampleConverter.h"
#include "playback/SamplePlayer.h"
#include "playback/SampleSource.h"

namespace {

constexpr int RATE = 48000;

class LongLoad : public testing::Test {
protected:
    // A mono sine at the lowest rate a file may have: each file frame becomes
    // 48 values, so `frames` of them make a long conversion.
    std::string LowRateWave(int frames) {
        const std::string path = folder / "low-rate.wav";
        EXPECT_TRUE(WriteWave(path, 1000, 1, SineFrames(frames, 1, 40.0)));
        return path;
    }

    TempFolder folder;
    MessageRecorder messages;
    SamplePlayer player{&messages, RATE};
};

// 1.2 M frames at 1000 Hz: 5.8e7 values at 48 kHz, many seconds of work that
// a stop must cut short.
TEST_F(LongLoad, ACloseRequestFromAnotherThreadStopsTheLoadPromptly) {
    const std::string path = LowRateWave(1200000);
    std::promise<void> converting;
    std::atomic<int> turns{0};
    player.SetLoadWait([&] {
        if (turns.fetch_add(1) == 0) converting.set_value();
        return true;
    });
    std::promise<int> loaded;
    std::future<int> result = loaded.get_future();
    std::future_status afterStop = std::future_status::timeout;
    std::thread closer([&] {
        if (converting.get_future().wait_for(std::chrono::seconds(30)) !=
            std::future_status::ready)
            return;
        player.CancelLoads();
        afterStop = result.wait_for(std::chrono::seconds(5));
    });
    loaded.set_value(player.Load(path, -1));
    closer.join();

    EXPECT_GT(turns.load(), 0) << "the loading thread never turned its wait";
    EXPECT_EQ(afterStop, std::future_status::ready) << "the load went on after the stop";
    EXPECT_EQ(result.get(), -1);
    EXPECT_EQ(player.SampleCount(), 0);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    // Closing holds for every later load too.
    EXPECT_EQ(player.Load(LowRateWave(1000), -1), -1);
    EXPECT_TRUE(messages.texts.empty());
}

// The wait is turned while the values are still being made, and a wait that
// says stop (its window is closing) ends the load without a message.
TEST_F(LongLoad, TheWaitTurnsWhileConvertingAndCanStopTheLoad) {
    const std::string path = LowRateWave(100000);  // 4.8e6 values at 48 kHz
    int turns = 0;
    player.SetLoadWait([&] {
        ++turns;
        return true;
    });
    ASSERT_EQ(player.Load(path, -1), 0);
    EXPECT_GT(turns, 0);
    EXPECT_EQ(player.Record(0)->totalFrames, 4800000);

    turns = 0;
    player.SetLoadWait([&] { return ++turns < 3; });
    EXPECT_EQ(player.Load(path, -1), -1);
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(player.SampleCount(), 0);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

// What the bank holds is, value for value, the whole head converted in one
// piece as loads always converted it; at the file's own rate the values pass
// unchanged.
TEST_F(LongLoad, ValuesAreThoseOfTheOnePieceConversion) {
    struct Case {
        int rate;
        int channels;
        int frames;
        int inMemory;
    };
    player.SetLoadWait([] { return true; });
    for (const Case c : {Case{1000, 1, 3000, -1}, Case{44100, 2, 150000, -1},
                         Case{22050, 2, 30000, 5000}, Case{48000, 1, 200000, -1}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels, "
                                        << c.inMemory);
        const std::string path = folder / ("piece" + std::to_string(c.rate) + ".wav");
        ASSERT_TRUE(WriteWave(path, c.rate, c.channels, RampFrames(c.frames, c.channels)));
        ASSERT_GE(player.Load(path, c.inMemory), 0);
        const auto record = player.Record(player.SampleCount() - 1);

        std::string error;
        auto source = OpenWaveSource(path, error);
        ASSERT_TRUE(source) << error;
        SampleConverter converter(c.channels, c.rate, RATE);
        std::vector<float> expected(static_cast<size_t>(record->framesInMemory) * c.channels);
        converter.Produce(*source, expected.data(), record->framesInMemory);
        EXPECT_EQ(record->data, expected);
    }
    EXPECT_TRUE(messages.texts.empty());
}

}  // namespace
