// The sample bank on files the tests write: loading, the part in memory and
// the streamed tail, conversion to the output rate, voices and records.

#include <gtest/gtest.h>
#include <mpg123.h>
#include <sndfile.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SoundFiles.h"
#include "tests/devices/WaitUntil.h"
#include "tests/engine/MessageRecorder.h"
#include "playback/SamplePlayer.h"
#include "playback/SampleSource.h"

namespace {

constexpr int RATE = 48000;
constexpr unsigned long BUFFER = 256;

class SampleBank : public testing::Test {
protected:
    // Mixes buffers until no voice plays (at most `maxBuffers`), each once
    // the reader thread has read what it needs, as a real output's period
    // gives it the time to: what is checked is the join, not the reader's
    // pace on a busy machine.
    std::vector<float> MixUntilQuiet(int maxBuffers = 4000, unsigned long frames = BUFFER) {
        std::vector<float> out;
        for (int i = 0; i < maxBuffers && player.ActiveVoices() > 0; ++i) {
            EXPECT_TRUE(WaitUntil([&] { return player.StreamsReadAhead(frames); },
                                  std::chrono::milliseconds(10000)))
                << "the reader never read buffer " << i;
            std::vector<float> buffer(frames * 2, 0.0f);
            player.Mix(buffer.data(), frames, RATE, 2);
            out.insert(out.end(), buffer.begin(), buffer.end());
        }
        return out;
    }
    std::string Wave(const std::string& name, int rate, int channels,
                     const std::vector<float>& values) {
        const std::string path = folder / name;
        EXPECT_TRUE(WriteWave(path, rate, channels, values));
        return path;
    }

    TempFolder folder;
    MessageRecorder messages;
    SamplePlayer player{&messages, RATE};
};

// The stereo frames of `out` from frame `from` on, as interleaved values.
std::vector<float> Head(const std::vector<float>& out, size_t values) {
    return std::vector<float>(out.begin(), out.begin() + std::min(values, out.size()));
}

TEST_F(SampleBank, WaveLoadedWholeHoldsEveryValueOfTheFile) {
    const auto values = RampFrames(3000, 2);
    const std::string path = Wave("whole.wav", RATE, 2, values);
    ASSERT_EQ(player.Load(path, -1), 0);
    auto record = player.Record(0);
    EXPECT_EQ(record->totalFrames, 3000);
    EXPECT_EQ(record->framesInMemory, 3000);
    EXPECT_EQ(record->channels, 2);
    EXPECT_EQ(record->sampleRate, RATE);
    EXPECT_EQ(record->format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(record->data, values);
    EXPECT_FALSE(record->streamed);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SampleBank, FrameCountsForTheMemoryPart) {
    const std::string path = Wave("counts.wav", RATE, 1, RampFrames(2000, 1));
    struct Case {
        int frames;
        int inMemory;
        bool streamed;
    } cases[] = {
        {-1, 2000, false}, {0, 0, true}, {500, 500, true}, {5000, 2000, false}, {-7, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        const int index = player.Load(path, c.frames);
        ASSERT_EQ(index, 0);  // the earlier copy of the path went first
        EXPECT_EQ(player.Record(index)->framesInMemory, c.inMemory);
        EXPECT_EQ(player.Record(index)->totalFrames, 2000);
        EXPECT_EQ(player.Record(index)->streamed, c.streamed);
    }
}

// The head from memory and the tail from the file meet inside an output
// buffer without a gap or a repeated value, also when nothing is in memory.
TEST_F(SampleBank, MemoryAndFileTailJoinWithoutGap) {
    const auto values = RampFrames(100000, 2);
    const std::string path = Wave("long.wav", RATE, 2, values);
    for (int inMemory : {1000, 0, 99999}) {
        SCOPED_TRACE(inMemory);
        ASSERT_GE(player.Load(path, inMemory), 0);
        player.Play(path, 0, false);
        const auto out = MixUntilQuiet();
        ASSERT_GE(out.size(), values.size());
        EXPECT_EQ(Head(out, values.size()), values);
        EXPECT_EQ(player.StreamUnderruns(), 0);
    }
}

TEST_F(SampleBank, PlayWithoutLoadStreamsTheWholeWaveFromDisk) {
    const auto values = RampFrames(5000, 2);
    const std::string path = Wave("disk.wav", RATE, 2, values);
    player.Play(path, 0, false);
    ASSERT_EQ(player.SampleCount(), 1);
    EXPECT_EQ(player.Record(0)->framesInMemory, 0);
    EXPECT_EQ(Head(MixUntilQuiet(), values.size()), values);
}

TEST_F(SampleBank, StartPositionInsideTheTailPlaysFromThere) {
    const auto values = RampFrames(8000, 2);
    const std::string path = Wave("start.wav", RATE, 2, values);
    ASSERT_GE(player.Load(path, 1000), 0);
    player.Play(path, 2 * 3000, false);
    const auto out = MixUntilQuiet();
    EXPECT_EQ(Head(out, values.size() - 6000),
              std::vector<float>(values.begin() + 6000, values.end()));
}

TEST_F(SampleBank, StartPositionBeyondTheEndEndsSilently) {
    const std::string path = Wave("short.wav", RATE, 2, RampFrames(100, 2));
    ASSERT_GE(player.Load(path, -1), 0);
    player.Play(path, 200, false);
    const auto out = MixUntilQuiet(5);
    EXPECT_EQ(player.ActiveVoices(), 0);
    for (float v : out) ASSERT_EQ(v, 0.0f);
}

TEST_F(SampleBank, MonoSamplePlaysOnBothChannels) {
    const auto values = RampFrames(1000, 1);
    const std::string path = Wave("mono.wav", RATE, 1, values);
    for (int inMemory : {-1, 300}) {
        SCOPED_TRACE(inMemory);
        ASSERT_GE(player.Load(path, inMemory), 0);
        player.Play(path, 0, false);
        const auto out = MixUntilQuiet();
        ASSERT_GE(out.size(), 2000u);
        for (size_t f = 0; f < values.size(); ++f) {
            ASSERT_EQ(out[2 * f], values[f]) << f;
            ASSERT_EQ(out[2 * f + 1], values[f]) << f;
        }
    }
}

// Zero crossings going up: the mean distance between them is the period.
double MeasuredPeriod(const std::vector<float>& out, size_t fromFrame, size_t toFrame) {
    std::vector<double> crossings;
    for (size_t f = fromFrame + 1; f < toFrame; ++f) {
        const float a = out[2 * (f - 1)], b = out[2 * f];
        if (a < 0 && b >= 0) crossings.push_back(f - 1 + a / (a - b));
    }
    if (crossings.size() < 2) return 0;
    return (crossings.back() - crossings.front()) / (crossings.size() - 1);
}

TEST_F(SampleBank, SampleAtAnotherRateIsConvertedWhenLoaded) {
    // 441 Hz at 44.1 kHz: 100 frames a period; at 48 kHz 108.84.
    const int frames = 44100;
    const std::string path = Wave("sine44.wav", 44100, 2, SineFrames(frames, 2, 100.0));
    ASSERT_GE(player.Load(path, -1), 0);
    auto record = player.Record(0);
    EXPECT_EQ(record->sampleRate, RATE);
    EXPECT_EQ(record->fileSampleRate, 44100);
    EXPECT_EQ(record->totalFrames, 48000);
    player.Play(path, 0, false);
    const auto out = MixUntilQuiet();
    EXPECT_NEAR(MeasuredPeriod(out, 1000, 47000), 48000.0 / 441.0, 0.01);
    double peak = 0;
    for (size_t f = 1000; f < 47000; ++f) peak = std::max(peak, std::fabs(double(out[2 * f])));
    EXPECT_NEAR(peak, 0.5, 0.01);
}

// A converted head and its converted tail from the file give exactly what the
// whole sample converted in memory gives.
TEST_F(SampleBank, ConvertedTailContinuesTheConvertedHeadExactly) {
    const std::string path = Wave("sine22.wav", 22050, 2, SineFrames(30000, 2, 73.0));
    ASSERT_GE(player.Load(path, -1), 0);
    const std::vector<float> whole = player.Record(0)->data;
    for (int inMemory : {5000, 0}) {
        SCOPED_TRACE(inMemory);
        ASSERT_GE(player.Load(path, inMemory), 0);
        EXPECT_EQ(player.Record(0)->totalFrames, static_cast<int>(whole.size() / 2));
        player.Play(path, 0, false);
        const auto out = MixUntilQuiet();
        EXPECT_EQ(Head(out, whole.size()), whole);
    }
}

TEST_F(SampleBank, ReloadForOutputRateConvertsOnceAndStopsTheVoices) {
    const std::string path = Wave("reload.wav", 44100, 1, SineFrames(4410, 1, 100.0));
    const std::string same = Wave("same.wav", 44100, 1, SineFrames(4410, 1, 100.0));
    SamplePlayer bank(&messages, 44100);
    ASSERT_GE(bank.Load(path, 1000), 0);
    ASSERT_GE(bank.Load(same, -1), 0);
    bank.Play(path, 0, false);
    auto before = bank.Record(0);
    bank.ReloadForOutputRate(RATE);
    EXPECT_FALSE(bank.IsPlaying(path));
    EXPECT_FALSE(before->IsLoaded());      // the holder learns its record went
    EXPECT_EQ(before->totalFrames, 4410);  // and can still read it safely
    ASSERT_EQ(bank.SampleCount(), 2);
    EXPECT_EQ(bank.Record(0)->path, path);  // reloaded in list order
    EXPECT_EQ(bank.Record(0)->totalFrames, 4800);
    EXPECT_EQ(bank.Record(0)->framesInMemory, 1088);  // 1000 file frames, converted
    EXPECT_EQ(bank.Record(1)->path, same);
    EXPECT_EQ(bank.Record(1)->framesInMemory, 4800);
    auto converted = bank.Record(0);
    bank.ReloadForOutputRate(RATE);
    EXPECT_EQ(bank.Record(0), converted);  // nothing left to convert
    EXPECT_TRUE(converted->IsLoaded());
}

TEST_F(SampleBank, KeepOthersAddsAVoiceOtherwiseRestarts) {
    const std::string path = Wave("twice.wav", RATE, 2, RampFrames(RATE, 2));
    ASSERT_GE(player.Load(path, -1), 0);
    player.Play(path, 0, false);
    player.Play(path, 0, true);
    EXPECT_EQ(player.ActiveVoices(), 2);
    player.Play(path, 0, false);
    EXPECT_EQ(player.ActiveVoices(), 1);
    player.Stop(path);
    EXPECT_EQ(player.ActiveVoices(), 0);
}

TEST_F(SampleBank, WithEveryVoiceBusyTheNewSoundTakesNone) {
    const std::string path = Wave("busy.wav", RATE, 1, std::vector<float>(RATE, 0.001f));
    const std::string other = Wave("other.wav", RATE, 1, std::vector<float>(RATE, 0.5f));
    ASSERT_GE(player.Load(path, -1), 0);
    for (int i = 0; i < SamplePlayer::VOICES; ++i) player.Play(path, 0, true);
    player.Play(other, 0, true);
    EXPECT_EQ(player.ActiveVoices(), SamplePlayer::VOICES);
    EXPECT_FALSE(player.IsPlaying(other));
    std::vector<float> buffer(BUFFER * 2, 0.0f);
    player.Mix(buffer.data(), BUFFER, RATE, 2);
    EXPECT_NEAR(buffer[0], 0.1f, 1e-4);  // the hundred voices go on
}

TEST_F(SampleBank, UnloadStopsTheVoicesAndReleasesTheRecord) {
    const std::string path = Wave("unload.wav", RATE, 2, RampFrames(RATE, 2));
    ASSERT_GE(player.Load(path, 100), 0);
    auto record = player.Record(0);
    player.Play(path, 0, true);
    player.Play(path, 0, true);
    player.Unload(path);
    EXPECT_EQ(player.ActiveVoices(), 0);
    EXPECT_EQ(player.SampleCount(), 0);
    EXPECT_FALSE(record->IsLoaded());
    std::vector<float> buffer(BUFFER * 2, 0.0f);
    player.Mix(buffer.data(), BUFFER, RATE, 2);
    EXPECT_EQ(buffer, std::vector<float>(BUFFER * 2, 0.0f));
}

// A voice stopped while streaming and used again by another sample streams
// the new sample's own file from its own start.
TEST_F(SampleBank, ReusedVoiceStreamsItsNewSample) {
    const auto first = RampFrames(50000, 2);
    auto second = SineFrames(20000, 2, 50.0);
    const std::string a = Wave("a.wav", RATE, 2, first);
    const std::string b = Wave("b.wav", RATE, 2, second);
    ASSERT_GE(player.Load(a, 100), 0);
    ASSERT_GE(player.Load(b, 0), 0);
    player.Play(a, 0, false);
    MixUntilQuiet(10);
    player.Stop(a);
    player.Play(b, 2 * 500, false);
    const auto out = MixUntilQuiet();
    EXPECT_EQ(Head(out, second.size() - 1000),
              std::vector<float>(second.begin() + 1000, second.end()));
}

TEST_F(SampleBank, FilesThatCannotBeLoadedGiveTheirMessages) {
    const std::string broken = folder / "broken.wav";
    FILE* f = std::fopen(broken.c_str(), "wb");
    std::fputs("RIFF\x10\0\0\0WAVEjunk", f);
    std::fclose(f);
    const std::string capitals = Wave("loud.WAV", RATE, 1, RampFrames(10, 1));
    struct Case {
        std::string path;
        std::string message;  // empty: silently refused
    } cases[] = {
        {folder / "missing.wav", "Cannot locate file: " + folder / "missing.wav"},
        {capitals, ""},
        {broken, "Cannot read sound file: " + broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        messages.texts.clear();
        messages.captions.clear();
        EXPECT_EQ(player.Load(c.path, -1), -1);
        if (c.message.empty()) {
            EXPECT_TRUE(messages.texts.empty());
        } else {
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0].substr(0, c.message.size()), c.message);
            EXPECT_EQ(messages.captions[0], "Message");
        }
        player.Play(c.path, 0, false);  // plays nothing, never crashes
        EXPECT_EQ(player.ActiveVoices(), 0);
    }
}

// ---- Hostile files ---------------------------------------------------

// A 16-bit PCM wave file written byte by byte, so that its header can say
// what libsndfile's writer would never write: `dataBytes` is what the data
// chunk claims, `fileBytes` how long the file really is (the data beyond the
// header is a hole of zeros, so a long file costs no disk).
void WriteRawWave(const std::string& path, uint32_t rate, uint16_t channels, uint32_t dataBytes,
                  uint64_t fileBytes) {
    auto put32 = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [](std::string& out, uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    std::string header = "RIFF";
    put32(header, 36 + dataBytes);
    header += "WAVEfmt ";
    put32(header, 16);
    put16(header, 1);  // PCM
    put16(header, channels);
    put32(header, rate);
    put32(header, rate * blockAlign);
    put16(header, blockAlign);
    put16(header, 16);
    header += "data";
    put32(header, dataBytes);
    std::ofstream(path, std::ios::binary) << header;
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(fileBytes)), 0);
}

// Files whose header asks for more than any sample may cost: each is refused
// with its message before anything is converted (a rate of 1 Hz once made a
// 192 KB file ask for 17 GB; 1024 channels made the rate converter throw). A
// header that lies about its length loads what the file really holds.
TEST_F(SampleBank, HostileHeadersAreRefusedBeforeAnythingIsConverted) {
    struct Case {
        const char* name;
        uint32_t rate;
        uint16_t channels;
        uint32_t dataBytes;
        uint64_t fileBytes;
        const char* reason;  // in the message; null: loads with `frames`
        int frames;
    } cases[] = {
        {"1 Hz, 192 KB", 1, 1, 196608, 44 + 196608, "sample rate of 1 Hz", 0},
        {"100 Hz, 209 KB", 100, 1, 214016, 44 + 214016, "sample rate of 100 Hz", 0},
        {"above the highest rate", 1000000, 2, 40000, 44 + 40000, "sample rate of 1000000 Hz", 0},
        {"1024 channels", RATE, 1024, 2048 * 100, 44 + 2048 * 100, "1024 channels", 0},
        {"33 channels", RATE, 33, 66 * 100, 44 + 66 * 100, "33 channels", 0},
        // 6 M frames at 1000 Hz: 288 M values at 48000 Hz.
        {"too long once converted", 1000, 1, 12000000, 44 + 12000000, "too long", 0},
        {"data chunk claims 2 GB", RATE, 2, 0x7FFFFFF0u, 44 + 4000, nullptr, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "hostile.wav";
        WriteRawWave(path, c.rate, c.channels, c.dataBytes, c.fileBytes);
        messages.texts.clear();
        const int index = player.Load(path, -1);
        if (c.reason == nullptr) {
            ASSERT_GE(index, 0) << (messages.texts.empty() ? "" : messages.texts.back());
            EXPECT_EQ(player.Record(index)->totalFrames, c.frames);
            continue;
        }
        EXPECT_EQ(index, -1);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0].rfind("Cannot read sound file: " + path + "\n", 0), 0u)
            << messages.texts[0];
        EXPECT_NE(messages.texts[0].find(c.reason), std::string::npos) << messages.texts[0];
        EXPECT_EQ(messages.captions[0], "Message");
        player.Play(path, 0, false);  // tries the load again: refused again, nothing plays
        EXPECT_EQ(player.ActiveVoices(), 0);
        EXPECT_EQ(player.SampleCount(), 0);
    }
}

// The MP3 decoder is told the length by the LAME tag of the first frame; a
// tag that claims two billion frames must not become the sample's length.
TEST_F(SampleBank, Mp3WithALyingLengthTagLoadsWhatItHolds) {
    const std::string path = folder / "liar.mp3";
    ASSERT_TRUE(WriteMp3(path, RATE, 2, SineFrames(9600, 2, 96.0)));
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t tag = bytes.find("Info");
    if (tag == std::string::npos) tag = bytes.find("Xing");
    ASSERT_NE(tag, std::string::npos);
    ASSERT_TRUE(bytes[tag + 7] & 1) << "the tag carries a frame count";
    std::memcpy(&bytes[tag + 8], "\x7f\xff\xff\xff", 4);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    const int index = player.Load(path, -1);
    if (index < 0) {
        // Refused is as good as loaded true: what matters is no huge sample.
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0].rfind("Trouble with mpg123: ", 0), 0u) << messages.texts[0];
        return;
    }
    EXPECT_LE(player.Record(index)->totalFrames, 9600 + 2 * 1152);
}

// The process's address space, in bytes, as the kernel counts it now.
uint64_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Loads `path` with this process's address space capped a few megabytes
// above what it uses, and ends the process: 0 when the load was refused with
// a message that starts with `message`, 1 when it loaded anyway, 2 when the
// message was another. The process is a fresh copy of the test, which wrote
// its own files into `copyFolder`: they go with it, as it ends without
// running any destructor.
[[noreturn]] void LoadWithoutMemoryAndExit(SamplePlayer& player, MessageRecorder& messages,
                                           const std::string& path, const std::string& message,
                                           const std::string& copyFolder) {
    ::malloc_trim(0);
    rlimit old{};
    ::getrlimit(RLIMIT_AS, &old);
    rlimit cap = old;
    cap.rlim_cur = AddressSpaceInUse() + (4u << 20);
    ::setrlimit(RLIMIT_AS, &cap);
    const int index = player.Load(path, -1);
    const bool told = messages.texts.size() == 1 && messages.texts[0].rfind(message, 0) == 0;
    ::setrlimit(RLIMIT_AS, &old);
    std::error_code ignored;
    std::filesystem::remove_all(copyFolder, ignored);
    std::_Exit(index >= 0 ? 1 : told ? 0 : 2);
}

// A machine without the memory a load needs: the allocation fails inside the
// load (std::bad_alloc), the drummer is told, and the program goes on with
// that sample not loaded. Simulated by a cap on the address space of a fresh
// copy of this test process (free memory that earlier tests left in this
// one's heap would let the load fit).
TEST_F(SampleBank, ALoadThatRunsOutOfMemoryCostsOnlyThatSample) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer reserves far more address space than any cap leaves";
#endif
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // One heap for every thread: a load converts on a thread of its own, and
    // an arena of that thread's, reserved by an earlier load, would hold room
    // below the cap that a failed allocation falls back on.
    ::mallopt(M_ARENA_MAX, 1);
    const std::string wave = folder / "long.wav";
    WriteRawWave(wave, RATE, 2, 64000000, 44 + 64000000);  // 16 M frames: 128 MB as floats
    const std::string mp3 = folder / "long.mp3";
    ASSERT_TRUE(WriteMp3(mp3, RATE, 2, SineFrames(RATE * 40, 2, 96.0)));  // 15 MB as floats
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {{wave, "Cannot read sound file: " + wave + "\n"}, {mp3, "Trouble with mpg123: "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EXIT(LoadWithoutMemoryAndExit(player, messages, c.path, c.message, folder.Path()),
                    ::testing::ExitedWithCode(0), "");
        // With the memory there, the same file loads.
        messages.texts.clear();
        EXPECT_GE(player.Load(c.path, -1), 0) << (messages.texts.empty() ? "" : messages.texts[0]);
        player.Clear();
    }
}

// ---- MP3 -------------------------------------------------------------

TEST_F(SampleBank, Mp3FilesLoadWithTheirTrueFrameCount) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const int frames = 48000;
        const std::string path = folder / ("sine" + std::to_string(channels) + ".mp3");
        ASSERT_TRUE(WriteMp3(path, RATE, channels, SineFrames(frames, channels, 96.0)));
        const int index = player.Load(path, -1);
        ASSERT_GE(index, 0) << (messages.texts.empty() ? "" : messages.texts.back());
        auto record = player.Record(index);
        EXPECT_EQ(record->channels, channels);
        EXPECT_EQ(record->totalFrames, frames);
        EXPECT_EQ(record->format, 6);
        EXPECT_EQ(record->sections, 0);
        player.Play(path, 0, false);
        const auto out = MixUntilQuiet();
        EXPECT_NEAR(MeasuredPeriod(out, 2000, 46000), 96.0, 0.01);
    }
}

TEST_F(SampleBank, Mp3PlaysOnlyItsPartInMemory) {
    const std::string path = folder / "head.mp3";
    ASSERT_TRUE(WriteMp3(path, RATE, 2, SineFrames(20000, 2, 96.0)));
    ASSERT_GE(player.Load(path, 4800), 0);
    player.Play(path, 0, false);
    const auto out = MixUntilQuiet();
    EXPECT_EQ(player.ActiveVoices(), 0);  // the voice is free again
    for (size_t i = 2 * 4800; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f);
}

TEST_F(SampleBank, Mp3AtAnotherRateIsConverted) {
    const std::string path = folder / "sine44.mp3";
    ASSERT_TRUE(WriteMp3(path, 44100, 1, SineFrames(44100, 1, 100.0)));
    ASSERT_GE(player.Load(path, -1), 0);
    EXPECT_EQ(player.Record(0)->totalFrames, 48000);
    player.Play(path, 0, false);
    EXPECT_NEAR(MeasuredPeriod(MixUntilQuiet(), 2000, 46000), 48000.0 / 441.0, 0.01);
}

TEST_F(SampleBank, Mp3DecoderTroubleAndForeignEncodingsGiveTheirMessages) {
    const std::string path = folder / "enc.mp3";
    ASSERT_TRUE(WriteMp3(path, RATE, 2, SineFrames(4800, 2, 96.0)));
    std::string error;
    for (int encoding : {MPG123_ENC_FLOAT_32, MPG123_ENC_UNSIGNED_8, MPG123_ENC_SIGNED_32}) {
        SCOPED_TRACE(encoding);
        EXPECT_EQ(OpenMp3Source(path, error, encoding), nullptr);
        char expected[40];
        std::snprintf(expected, sizeof expected, "Bad encoding 0x%x!", encoding);
        EXPECT_EQ(error, expected + ("\n" + path));
    }
    EXPECT_NE(OpenMp3Source(path, error, MP3_ENCODING_SIGNED_16), nullptr);

    const std::string garbage = folder / "garbage.mp3";
    FILE* f = std::fopen(garbage.c_str(), "wb");
    for (int i = 0; i < 5000; ++i) std::fputc((i * 7919) & 0x7F, f);
    std::fclose(f);
    EXPECT_EQ(player.Load(garbage, -1), -1);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].rfind("Trouble with mpg123: ", 0), 0u);
    // The decoder's reason, then on its own line the file it is about.
    const size_t lineBreak = messages.texts[0].find('\n');
    ASSERT_NE(lineBreak, std::string::npos);
    EXPECT_EQ(messages.texts[0].substr(lineBreak + 1), garbage);
}

}  // namespace
