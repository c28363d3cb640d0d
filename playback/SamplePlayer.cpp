#include "playback/SamplePlayer.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "playback/PlaybackMessages.h"
#include "playback/SampleConverter.h"
#include "playback/SampleLimits.h"
#include "playback/SampleSource.h"
#include "playback/SampleValues.h"
#include "playback/StreamReader.h"
#include "playback/VoiceStream.h"

namespace {

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int32_t ClampFrames(int64_t frames) {
    return static_cast<int32_t>(std::min<int64_t>(frames, std::numeric_limits<int32_t>::max()));
}

bool IsWavePath(const std::string& path) {
    return path.find(".wav") != std::string::npos;
}

std::string Trouble(const std::string& path, const std::string& reason) {
    return IsWavePath(path) ? WaveTrouble(path, reason) : Mp3Trouble(path, reason);
}

StreamedTail TailOf(const SampleRecord& record) {
    return {record.path, record.channels, record.framesInMemory, record.totalFrames,
            record.boundary.get()};
}

}  // namespace

SamplePlayer::SamplePlayer(MessageService* messageBoxes, int rate)
    : messages(messageBoxes), outputRate(rate), reader(std::make_unique<StreamReader>(VOICES)) {}

SamplePlayer::~SamplePlayer() {
    Clear();
    reader.reset();
}

void SamplePlayer::Message(const std::string& text) {
    if (messages != nullptr) ShowPlaybackMessage(*messages, text);
}

int SamplePlayer::Load(const std::string& path, int frames) {
    Unload(path);
    if (!FileExists(path)) {
        Message("Cannot locate file: " + path);
        return -1;
    }
    std::shared_ptr<SampleRecord> record;
    try {
        record = LoadRecord(path, frames);
    } catch (const std::exception& error) {
        // A library that fails inside a load (out of memory, a converter
        // that cannot be made) costs the drummer this sample, not the program.
        Message(Trouble(path, error.what()));
        return -1;
    }
    if (!record) return -1;
    samples.push_back(std::move(record));
    return static_cast<int>(samples.size()) - 1;
}

std::shared_ptr<SampleRecord> SamplePlayer::LoadRecord(const std::string& path, int frames) {
    const bool wave = IsWavePath(path);
    if (!wave && path.find(".mp3") == std::string::npos) return nullptr;
    std::string error;
    std::unique_ptr<SampleSource> source =
        wave ? OpenWaveSource(path, error) : OpenMp3Source(path, error);
    if (!source) {
        Message(error);
        return nullptr;
    }
    const SampleFileInfo& info = source->Info();
    const std::string refusal = SampleLimits::Refusal(info, outputRate);
    if (!refusal.empty()) {
        Message(Trouble(path, refusal));
        return nullptr;
    }
    auto record = std::make_shared<SampleRecord>();
    record->path = path;
    record->fileSampleRate = info.sampleRate;
    record->sampleRate = outputRate;
    record->channels = info.channels;
    record->format = info.format;
    record->sections = info.sections;
    record->seekable = info.seekable;
    // -1 holds the whole file; no other negative count holds anything.
    record->requestedFrames = frames < -1 ? 0 : frames;
    const int64_t fileHead =
        frames == -1 ? info.frames : std::clamp<int64_t>(frames, 0, info.frames);
    const int64_t total =
        SampleConverter::ConvertedFrames(info.frames, info.sampleRate, outputRate);
    const int64_t head = fileHead == info.frames
                             ? total
                             : std::min(total, SampleConverter::ConvertedFrames(
                                                   fileHead, info.sampleRate, outputRate));
    record->totalFrames = ClampFrames(total);
    record->framesInMemory = ClampFrames(head);

    SampleConverter converter(info.channels, info.sampleRate, outputRate);
    if (!ConvertHead(converter, *source, *record)) {
        source->Close();
        return nullptr;  // the program is closing: no message
    }
    if (wave && record->framesInMemory < record->totalFrames) {
        record->streamed = true;
        record->boundary = std::make_shared<const SampleConverter>(converter);
    }
    if (!source->Close() && wave) Message("Error in sf_close");
    return record;
}

bool SamplePlayer::ConvertHead(SampleConverter& converter, SampleSource& source,
                               SampleRecord& record) {
    // Output frames per stretch: a few milliseconds of work at any ratio, so
    // that a stop is seen soon.
    constexpr int64_t STRETCH = 1 << 16;
    // How long the wait lets the loading thread sleep between two turns.
    constexpr auto TURN = std::chrono::milliseconds(10);
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    std::exception_ptr failure;
    std::atomic<bool> stop{false};
    auto stopped = [&] { return stop.load() || loadsCancelled.load(); };
    // The memory is taken here, so that a machine without it fails the load
    // as before; it is filled on the worker, as filling a large head is
    // itself work the loading thread should not wait for unturned.
    const int64_t frames = record.framesInMemory;
    const size_t values = static_cast<size_t>(frames) * record.channels;
    record.data.reserve(values);
    std::thread worker([&] {
        try {
            record.data.resize(values, 0.0f);  // within the capacity: no second copy
            for (int64_t at = 0; at < frames && !stopped();) {
                const int64_t step = std::min(STRETCH, frames - at);
                const int64_t got = converter.Produce(
                    source, record.data.data() + at * record.channels, step);
                at += got;
                if (got < step) break;  // the file ended early: the rest stays silent
            }
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard<std::mutex> hold(lock);
        done = true;
        changed.notify_all();
    });
    const bool turn = loadWait && !insideLoadWait;
    if (turn) insideLoadWait = true;
    {
        std::unique_lock<std::mutex> hold(lock);
        while (!done) {
            // Once stopped, only the stretch under way is left to wait for.
            if (!turn || stop.load()) {
                changed.wait(hold);
                continue;
            }
            hold.unlock();
            if (!loadWait()) stop.store(true);
            hold.lock();
            changed.wait_for(hold, TURN, [&] { return done; });
        }
    }
    if (turn) insideLoadWait = false;
    worker.join();
    if (failure) std::rethrow_exception(failure);
    return !stopped();
}

void SamplePlayer::Play(const std::string& path, int startPosition, bool keepOthers) {
    std::shared_ptr<SampleRecord> record;
    for (const auto& sample : samples)
        if (sample->path == path) record = sample;
    if (!record) {
        // Nothing in memory: a wave file then plays wholly from disk.
        if (Load(path, 0) < 0) return;
        record = samples.back();
    }
    if (!keepOthers) Stop(path);

    int slot = -1;
    for (int i = 0; i < VOICES && slot < 0; ++i)
        if (voiceState[i].load(std::memory_order_acquire) == FREE) slot = i;
    if (slot < 0) return;  // every voice busy: the new sound takes none

    const int channels = std::max(record->channels, 1);
    const int64_t start = std::max(startPosition, 0) - std::max(startPosition, 0) % channels;
    std::unique_ptr<VoiceStream> stream;
    if (record->streamed) {
        // Read the first part of the tail before the voice starts, so that a
        // sample with little or nothing in memory starts without a gap.
        try {
            stream = std::make_unique<VoiceStream>(TailOf(*record), start);
            stream->Fill();
        } catch (const std::exception& error) {
            Message(Trouble(path, error.what()));
            return;
        }
    }
    // The slot is free: the mixer has let go of it and its old stream.
    Voice& voice = voices[slot];
    voice.data = record->data.data();
    voice.totalValues = int64_t{record->totalFrames} * channels;
    voice.memoryValues =
        int64_t{std::min(record->framesInMemory, record->totalFrames)} * channels;
    voice.channels = channels;
    voice.position = start;
    voice.stream = stream.get();
    owners[slot] = {path, record};
    reader->Swap(slot, std::move(stream));
    voiceState[slot].store(PLAYING, std::memory_order_release);
}

void SamplePlayer::AwaitMixerPass() {
    const uint64_t seen = mixerPasses.load(std::memory_order_seq_cst);
    if (seen % 2 == 0) return;
    while (mixerPasses.load(std::memory_order_acquire) == seen)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
}

template <class Match>
void SamplePlayer::StopVoices(Match match) {
    std::vector<int> stopped;
    for (int i = 0; i < VOICES; ++i) {
        if (!owners[i].record || !match(owners[i])) continue;
        int playing = PLAYING;
        // Fails only when the voice already ended in the mixer: it is FREE.
        voiceState[i].compare_exchange_strong(playing, STOPPING, std::memory_order_seq_cst);
        stopped.push_back(i);
    }
    if (stopped.empty()) return;
    AwaitMixerPass();
    // No buffer reads these voices any more: their streams and records go.
    for (int slot : stopped) {
        reader->Swap(slot, nullptr);
        voices[slot] = Voice{};
        owners[slot] = VoiceOwner{};
        voiceState[slot].store(FREE, std::memory_order_release);
    }
}

void SamplePlayer::Stop(const std::string& path) {
    StopVoices([&](const VoiceOwner& owner) { return owner.path == path; });
}

void SamplePlayer::Unload(const std::string& path) {
    Stop(path);
    auto keep = std::stable_partition(samples.begin(), samples.end(),
                                      [&](const auto& sample) { return sample->path != path; });
    for (auto it = keep; it != samples.end(); ++it) (*it)->loaded = false;
    samples.erase(keep, samples.end());
}

void SamplePlayer::Clear() {
    StopVoices([](const VoiceOwner&) { return true; });
    for (auto& record : samples) record->loaded = false;
    samples.clear();
}

void SamplePlayer::ReloadForOutputRate(int rate) {
    outputRate = rate;
    std::vector<std::pair<std::string, int>> stale;
    for (const auto& sample : samples)
        if (sample->sampleRate != rate) stale.emplace_back(sample->path, sample->requestedFrames);
    for (const auto& [path, frames] : stale) Load(path, frames);
}

std::shared_ptr<const SampleRecord> SamplePlayer::Record(int index) const {
    if (index < 0 || index >= static_cast<int>(samples.size())) return nullptr;
    return samples[static_cast<size_t>(index)];
}

int SamplePlayer::ActiveVoices() const {
    return static_cast<int>(std::count_if(std::begin(voiceState), std::end(voiceState),
                                          [](const auto& state) { return state.load() == PLAYING; }));
}

bool SamplePlayer::IsPlaying(const std::string& path) const {
    for (int i = 0; i < VOICES; ++i)
        if (voiceState[i].load() == PLAYING && owners[i].path == path) return true;
    return false;
}

bool SamplePlayer::StreamsReadAhead(unsigned long frames) const {
    for (int i = 0; i < VOICES; ++i) {
        if (voiceState[i].load(std::memory_order_acquire) != PLAYING) continue;
        const Voice& v = voices[i];
        if (v.stream && !v.stream->HasRead(v.position, static_cast<int64_t>(frames) * v.channels))
            return false;
    }
    return true;
}

void SamplePlayer::Mix(float* out, unsigned long frames, int, int outputChannels) {
    // Inside a buffer from here: a voice the GUI side marks STOPPING now is
    // still read until the end of this buffer, and the GUI side waits for it.
    mixerPasses.fetch_add(1, std::memory_order_seq_cst);
    bool mixed = false;
    for (int i = 0; i < VOICES; ++i) {
        if (voiceState[i].load(std::memory_order_seq_cst) != PLAYING) continue;
        mixed = true;
        Voice& voice = voices[i];
        if (MixVoice(voice, out, frames, outputChannels)) continue;
        if (voice.stream != nullptr) voice.stream->finished.store(true, std::memory_order_release);
        // The voice ended: it goes back to the GUI side, unless that side
        // is stopping it already.
        int playing = PLAYING;
        voiceState[i].compare_exchange_strong(playing, FREE, std::memory_order_acq_rel);
    }
    if (mixed) SampleValues::Bound(out, static_cast<int64_t>(frames) * outputChannels);
    mixerPasses.fetch_add(1, std::memory_order_release);
}

namespace {

// Adds `frames` frames of `channels` interleaved values into the output. A
// mono sample plays on both channels; of more than two channels the first
// two play. Each output value gets one addition per voice, in voice order,
// whatever the block sizes.
void AddFrames(float* out, const float* in, int64_t frames, int channels, int outputChannels) {
    if (channels == 2 && outputChannels == 2) {
        for (int64_t i = 0; i < frames * 2; ++i) out[i] += in[i];
    } else if (channels == 1 && outputChannels == 2) {
        for (int64_t i = 0; i < frames; ++i) {
            out[2 * i] += in[i];
            out[2 * i + 1] += in[i];
        }
    } else {
        for (int64_t i = 0; i < frames; ++i) {
            const float* frame = in + i * channels;
            out[i * outputChannels] += frame[0];
            if (outputChannels > 1) out[i * outputChannels + 1] += channels > 1 ? frame[1] : frame[0];
        }
    }
}

}  // namespace

// Adds one voice into the buffer, a stretch at a time: its head from memory,
// then its tail as far as the reader has it. False when the voice has ended.
bool SamplePlayer::MixVoice(Voice& voice, float* out, unsigned long frames, int outputChannels) {
    const int channels = voice.channels;
    int64_t done = 0;
    const int64_t wanted = static_cast<int64_t>(frames);
    while (done < wanted) {
        if (voice.position >= voice.totalValues) return false;
        const float* from = nullptr;
        int64_t ready = 0;  // frames that can be read from `from`
        const bool fromMemory = voice.position < voice.memoryValues;
        if (fromMemory) {
            from = voice.data + voice.position;
            ready = (voice.memoryValues - voice.position) / channels;
        } else if (voice.stream != nullptr) {
            from = voice.stream->Ready(voice.position, ready);
            if (ready == 0) {
                // The reader is behind: the voice waits for it instead of
                // skipping part of the sample.
                underruns.fetch_add(1, std::memory_order_relaxed);
                return true;
            }
        } else {
            return false;  // an MP3 sample ends with its part in memory
        }
        const int64_t take = std::min({ready, wanted - done, (voice.totalValues - voice.position) / channels});
        if (take <= 0) return false;
        AddFrames(out + done * outputChannels, from, take, channels, outputChannels);
        voice.position += take * channels;
        if (!fromMemory) voice.stream->Taken(voice.position);
        done += take;
    }
    return true;
}
