#pragma once
// The sample bank: loads wave and MP3 files as float samples converted to the
// output rate, keeps them keyed by path, and plays them on up to 100 voices
// that the audio output callback mixes. A wave file's head may be held in
// memory while a reader thread streams the rest ahead of the mixer.
//
// Threads: Mix runs on the audio output thread and only adds what is already
// in memory; every other call runs on the GUI thread. voiceLock guards the
// voice table; files are read and records built and freed outside it, and
// only swapped in or out under it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/AudioMixer.h"
#include "playback/SampleRecord.h"

class MessageService;
class StreamReader;
class VoiceStream;

class SamplePlayer : public AudioMixer {
public:
    static constexpr int VOICES = 100;

    // `messages` shows the drummer's message boxes (may be null: none shown);
    // `outputRate` is the rate samples are converted to until the audio layer
    // reports its own.
    SamplePlayer(MessageService* messages, int outputRate);
    ~SamplePlayer() override;
    SamplePlayer(const SamplePlayer&) = delete;
    SamplePlayer& operator=(const SamplePlayer&) = delete;

    // Loads `path` holding `frames` frames of the file in memory (-1: all of
    // it); any earlier copy of the path goes first. Index of the new record
    // (always the last) or -1.
    int Load(const std::string& path, int frames);
    // Starts a voice at interleaved value `startPosition`; unless `keepOthers`
    // the voices already playing the path stop first. With every voice busy
    // the new sound takes none.
    void Play(const std::string& path, int startPosition, bool keepOthers);
    void Stop(const std::string& path);
    void Unload(const std::string& path);
    void Clear();
    // Reloads, converted to `outputRate`, every sample held at another rate.
    void ReloadForOutputRate(int outputRate);

    // AudioMixer: audio output thread; adds every active voice into `out`.
    void Mix(float* out, unsigned long frames, int outputRate, int outputChannels) override;
    void ReloadSamples(int sampleRate) override { ReloadForOutputRate(sampleRate); }

    int SampleCount() const { return static_cast<int>(samples.size()); }
    // Record i, shared with the caller: it stays readable after the bank lets
    // it go, and then reports !IsLoaded().
    std::shared_ptr<const SampleRecord> Record(int index) const;
    int OutputRate() const { return outputRate; }
    int ActiveVoices();
    bool IsPlaying(const std::string& path);
    // Whether every playing voice that streams has its next `frames` frames
    // read from its file: a mix of that many frames then finds them all.
    bool StreamsReadAhead(unsigned long frames);
    // Buffers in which a streaming voice found its tail not read yet.
    int64_t StreamUnderruns() const { return underruns.load(); }

private:
    struct Voice {
        std::string path;
        const float* data = nullptr;
        int32_t totalFrames = 0;
        int32_t framesInMemory = 0;
        int32_t channels = 0;
        bool active = false;
        int64_t position = 0;  // next interleaved value
        VoiceStream* stream = nullptr;
    };

    std::shared_ptr<SampleRecord> LoadRecord(const std::string& path, int frames);
    bool MixVoice(Voice& voice, float* out, unsigned long frames, int outputChannels);
    void Message(const std::string& text);
    // Stops the voices that `match` picks (all when null) and frees their streams.
    template <class Match>
    void StopVoices(Match match);

    MessageService* messages;
    int outputRate;
    std::vector<std::shared_ptr<SampleRecord>> samples;
    std::mutex voiceLock;
    Voice voices[VOICES];
    std::unique_ptr<StreamReader> reader;
    std::atomic<int64_t> underruns{0};
};
