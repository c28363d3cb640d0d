/*
 * Opens sound files through libsndfile and wraps each open handle as a SampleSource that reads
 * interleaved float frames, seeks by frame and closes once. OpenWaveSource is the only way to
 * build one; on failure it returns null and puts a readable message in `error`.
 */
#include <sndfile.h>

#include "playback/SampleSource.h"

namespace {

class WaveSource : public SampleSource {
public:
    explicit WaveSource(SNDFILE* f, const SF_INFO& sf) : file(f) {
        info.frames = sf.frames;
        info.sampleRate = sf.samplerate;
        info.channels = sf.channels;
        info.format = sf.format;
        info.sections = sf.sections;
        info.seekable = sf.seekable;
    }
    ~WaveSource() override { Close(); }

    int64_t Read(float* out, int64_t frames) override {
        if (file == nullptr || frames <= 0) return 0;
        const sf_count_t got = sf_readf_float(file, out, frames);
        // A read error (a negative count) reads as zero frames, the same as the file's end.
        return got > 0 ? got : 0;
    }
    bool Seek(int64_t frame) override {
        return file != nullptr && sf_seek(file, frame, SEEK_SET) >= 0;
    }
    bool Close() override {
        if (file == nullptr) return true;
        const int result = sf_close(file);
        // The handle is dropped even when closing fails, so a second Close or the destructor
        // returns true without closing again.
        file = nullptr;
        return result == 0;
    }

private:
    SNDFILE* file;
};

}  // namespace

std::string WaveTrouble(const std::string& path, const std::string& reason) {
    return "Cannot read sound file: " + path + (reason.empty() ? "" : "\n" + reason);
}

std::unique_ptr<SampleSource> OpenWaveSource(const std::string& path, std::string& error) {
    SF_INFO sf{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &sf);
    if (file == nullptr) {
        error = WaveTrouble(path, sf_strerror(nullptr));
        return nullptr;
    }
    // A file that reports no channels or no rate is refused, and its handle is closed first.
    if (sf.channels <= 0 || sf.samplerate <= 0) {
        sf_close(file);
        error = WaveTrouble(path, "");
        return nullptr;
    }
    auto source = std::make_unique<WaveSource>(file, sf);
    source->Seek(0);
    return source;
}
