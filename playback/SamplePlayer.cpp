#include "playback/SamplePlayer.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <limits>

#include "playback/PlaybackMessages.h"
#include "playback/SampleConverter.h"
#include "playback/SampleLimits.h"
#include "playback/SampleSource.h"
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
    std::lock_guard<std::mutex> hold(voiceLock);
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
    record->data.assign(static_cast<size_t>(record->framesInMemory) * info.channels, 0.0f);
    converter.Produce(*source, record->data.data(), record->framesInMemory);
    if (wave && record->framesInMemory < record->totalFrames) {
        record->streamed = true;
        record->boundary = std::make_shared<const SampleConverter>(converter);
    }
    if (!source->Close() && wave) Message("Error in sf_close");
    return record;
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
    int slot = -1;
    {
        std::lock_guard<std::mutex> hold(voiceLock);
        for (int i = 0; i < VOICES && slot < 0; ++i)
            if (!voices[i].active) slot = i;
        if (slot < 0) return;  // every voice busy: the new sound takes none
        voices[slot].stream = nullptr;
    }
    VoiceStream* streamView = stream.get();
    std::unique_ptr<VoiceStream> old = reader->Swap(slot, std::move(stream));
    std::lock_guard<std::mutex> hold(voiceLock);
    Voice& voice = voices[slot];
    voice.path = path;
    voice.data = record->data.data();
    voice.totalFrames = record->totalFrames;
    voice.framesInMemory = record->framesInMemory;
    voice.channels = channels;
    voice.position = start;
    voice.stream = streamView;
    voice.active = true;
}

template <class Match>
void SamplePlayer::StopVoices(Match match) {
    std::vector<int> released;
    {
        std::lock_guard<std::mutex> hold(voiceLock);
        for (int i = 0; i < VOICES; ++i) {
            Voice& voice = voices[i];
            if (!match(voice)) continue;
            voice.active = false;
            voice.position = 0;
            if (voice.stream != nullptr) released.push_back(i);
            voice.stream = nullptr;
        }
    }
    // The streams are freed here, outside the voice lock.
    for (int slot : released) reader->Swap(slot, nullptr);
}

void SamplePlayer::Stop(const std::string& path) {
    StopVoices([&](const Voice& voice) { return voice.path == path; });
}

void SamplePlayer::Unload(const std::string& path) {
    Stop(path);
    std::vector<std::shared_ptr<SampleRecord>> released;
    {
        std::lock_guard<std::mutex> hold(voiceLock);
        auto keep = std::stable_partition(samples.begin(), samples.end(),
                                          [&](const auto& sample) { return sample->path != path; });
        released.assign(std::make_move_iterator(keep), std::make_move_iterator(samples.end()));
        samples.erase(keep, samples.end());
    }
    for (auto& record : released) record->loaded = false;
}

void SamplePlayer::Clear() {
    StopVoices([](const Voice&) { return true; });
    std::vector<std::shared_ptr<SampleRecord>> released;
    {
        std::lock_guard<std::mutex> hold(voiceLock);
        released.swap(samples);
    }
    for (auto& record : released) record->loaded = false;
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

int SamplePlayer::ActiveVoices() {
    std::lock_guard<std::mutex> hold(voiceLock);
    return static_cast<int>(std::count_if(std::begin(voices), std::end(voices),
                                          [](const Voice& v) { return v.active; }));
}

bool SamplePlayer::IsPlaying(const std::string& path) {
    std::lock_guard<std::mutex> hold(voiceLock);
    return std::any_of(std::begin(voices), std::end(voices),
                       [&](const Voice& v) { return v.active && v.path == path; });
}

void SamplePlayer::Mix(float* out, unsigned long frames, int, int outputChannels) {
    std::lock_guard<std::mutex> hold(voiceLock);
    for (Voice& voice : voices)
        if (voice.active && !MixVoice(voice, out, frames, outputChannels)) {
            voice.active = false;
            voice.position = 0;
            if (voice.stream != nullptr) voice.stream->finished.store(true);
        }
}

// Adds one voice into the buffer; false when the voice has ended. A mono
// sample plays on both channels; of more than two channels the first two play.
bool SamplePlayer::MixVoice(Voice& voice, float* out, unsigned long frames, int outputChannels) {
    const int channels = voice.channels;
    const int64_t total = static_cast<int64_t>(voice.totalFrames) * channels;
    const int64_t inMemory = static_cast<int64_t>(voice.framesInMemory) * channels;
    for (unsigned long f = 0; f < frames; ++f) {
        if (voice.position >= total) return false;
        float left, right;
        if (voice.position < inMemory) {
            left = voice.data[voice.position];
            right = channels > 1 ? voice.data[voice.position + 1] : left;
        } else if (voice.stream != nullptr) {
            if (!voice.stream->TakeFrame(voice.position, channels, left, right)) {
                // The reader is behind: the voice waits for it instead of
                // skipping part of the sample.
                underruns.fetch_add(1, std::memory_order_relaxed);
                return true;
            }
        } else {
            return false;  // an MP3 sample ends with its part in memory
        }
        float* frame = out + f * outputChannels;
        frame[0] += left;
        if (outputChannels > 1) frame[1] += right;
        voice.position += channels;
    }
    return true;
}
