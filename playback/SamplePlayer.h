#pragma once
// The sample bank: loads wave and MP3 files as float samples converted to the
// output rate, keeps them keyed by path, and plays them on up to 100 voices
// that the audio output callback mixes. A wave file's head may be held in
// memory while a reader thread streams the rest ahead of the mixer.
//
// Threads: Mix runs on the audio output thread and only adds what is already
// in memory; CancelLoads may come from any thread; every other call runs on
// the GUI thread. A load converts on a thread of its own while the GUI
// thread waits in the load wait, which the GUI side sets to turn its event
// loop. The two share no lock:
// each voice's state is an atomic that hands the voice from the GUI side to
// the mixer (PLAYING) and back (FREE). A voice the GUI stops is first marked
// STOPPING; the GUI then waits, if the mixer is inside a buffer, until that
// buffer is done before it frees what the voice read. The GUI waits for the
// mixer; the mixer never waits for the GUI.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/AudioMixer.h"
#include "playback/SampleRecord.h"

class MessageService;
class SampleConverter;
class SampleSource;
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
    // Called over and over on the loading thread while a file converts, until
    // it is done; false stops that load. The GUI side turns its event loop in
    // it, so a long load leaves the window usable. Without one the loading
    // thread just waits.
    using LoadWait = std::function<bool()>;
    void SetLoadWait(LoadWait wait) { loadWait = std::move(wait); }
    // The program is closing: the load in progress stops within one stretch
    // of conversion, and it and every later load return -1 without a message.
    void CancelLoads() { loadsCancelled.store(true); }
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
    int ActiveVoices() const;
    bool IsPlaying(const std::string& path) const;
    // Whether every playing voice that streams has its next `frames` frames
    // read from its file: a mix of that many frames then finds them all. For
    // callers that mix on the same thread between calls (tests, benchmarks).
    bool StreamsReadAhead(unsigned long frames) const;
    // Buffers in which a streaming voice found its tail not read yet.
    int64_t StreamUnderruns() const { return underruns.load(); }

private:
    // Who holds a voice: FREE, the GUI side (it may set the voice up);
    // PLAYING, the mixer; STOPPING, the GUI side once the mixer's current
    // buffer, if any, is done.
    enum VoiceState : int { FREE, PLAYING, STOPPING };

    // What the mixer reads and advances; written by the GUI side only while
    // the voice is FREE.
    struct Voice {
        const float* data = nullptr;
        int64_t totalValues = 0;   // interleaved values of the whole sample
        int64_t memoryValues = 0;  // of them, held in data
        int channels = 1;
        int64_t position = 0;  // next interleaved value
        VoiceStream* stream = nullptr;
    };
    // The GUI side's own view of a voice: the sample it was started on, kept
    // alive while the mixer may read it.
    struct VoiceOwner {
        std::string path;
        std::shared_ptr<const SampleRecord> record;
    };

    std::shared_ptr<SampleRecord> LoadRecord(const std::string& path, int frames);
    // Converts the record's head on a thread of its own, a stretch at a time,
    // while this thread waits in the load wait. False when the load stopped.
    bool ConvertHead(SampleConverter& converter, SampleSource& source, SampleRecord& record);
    bool MixVoice(Voice& voice, float* out, unsigned long frames, int outputChannels);
    void Message(const std::string& text);
    // Stops the voices that `match` picks and frees their streams.
    template <class Match>
    void StopVoices(Match match);
    // Returns once the mixer has finished any buffer it was inside when
    // called; every later buffer sees the voice states as they are now.
    void AwaitMixerPass();

    MessageService* messages;
    int outputRate;
    std::vector<std::shared_ptr<SampleRecord>> samples;
    Voice voices[VOICES];
    std::atomic<int> voiceState[VOICES] = {};
    VoiceOwner owners[VOICES];
    // Buffers begun plus buffers ended: odd while the mixer is inside one.
    std::atomic<uint64_t> mixerPasses{0};
    std::unique_ptr<StreamReader> reader;
    std::atomic<int64_t> underruns{0};
    LoadWait loadWait;
    bool insideLoadWait = false;  // a load started from the wait does not turn the loop again
    std::atomic<bool> loadsCancelled{false};
};
