#include <mpg123.h>

#include <cstdio>
#include <mutex>
#include <vector>

#include "playback/SampleSource.h"

namespace {

// The library needs one initialisation per process; its shutdown is a no-op
// in the versions the program runs with, so it is left to process exit.
void InitMp3Library() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

class Mp3Source : public SampleSource {
public:
    explicit Mp3Source(mpg123_handle* h) : handle(h) {}
    ~Mp3Source() override { Close(); }

    // Fills the file information once the stream is open; false with the
    // drummer's message when the decoder gives a format this source cannot read.
    bool Prepare(const std::string& path, std::string& error) {
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK) {
            error = Mp3Trouble(path, mpg123_strerror(handle));
            return false;
        }
        if (encoding != MP3_ENCODING_SIGNED_16) {
            char text[64];
            std::snprintf(text, sizeof text, "Bad encoding 0x%x!", encoding);
            error = text + ("\n" + path);
            return false;
        }
        if (channels <= 0 || rate <= 0) {
            error = Mp3Trouble(path, "no audio stream");
            return false;
        }
        // Hold the format for the whole stream, so every read has this layout.
        mpg123_format_none(handle);
        mpg123_format(handle, rate, channels, encoding);
        // The decoder's length after a full scan is in frames, whatever the
        // channel count.
        mpg123_scan(handle);
        const off_t length = mpg123_length(handle);
        info.frames = length > 0 ? static_cast<int64_t>(length) : 0;
        info.sampleRate = static_cast<int>(rate);
        info.channels = channels;
        info.format = 6;  // float data once decoded
        info.sections = 0;
        info.seekable = 0;
        return Seek(0);
    }

    int64_t Read(float* out, int64_t frames) override {
        if (handle == nullptr || frames <= 0) return 0;
        const size_t values = static_cast<size_t>(frames) * info.channels;
        if (pcm.size() < values) pcm.resize(values);
        size_t filled = 0;  // values
        while (filled < values) {
            size_t bytes = 0;
            const int result = mpg123_read(handle, pcm.data() + filled,
                                           (values - filled) * sizeof(int16_t), &bytes);
            filled += bytes / sizeof(int16_t);
            if (result == MPG123_NEW_FORMAT) continue;
            if (result != MPG123_OK || bytes == 0) break;
        }
        const int64_t got = static_cast<int64_t>(filled) / info.channels;
        for (int64_t i = 0; i < got * info.channels; ++i) out[i] = pcm[i] * (1.0f / 32768.0f);
        return got;
    }
    bool Seek(int64_t frame) override {
        return handle != nullptr && mpg123_seek(handle, static_cast<off_t>(frame), SEEK_SET) >= 0;
    }
    bool Close() override {
        if (handle == nullptr) return true;
        mpg123_close(handle);
        mpg123_delete(handle);
        handle = nullptr;
        return true;
    }

private:
    mpg123_handle* handle;
    std::vector<int16_t> pcm;
};

}  // namespace

std::string Mp3Trouble(const std::string& path, const std::string& reason) {
    return "Trouble with mpg123: " + reason + "\n" + path;
}

std::unique_ptr<SampleSource> OpenMp3Source(const std::string& path, std::string& error,
                                            int forcedEncoding) {
    InitMp3Library();
    int code = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &code);
    if (handle == nullptr) {
        error = Mp3Trouble(path, mpg123_plain_strerror(code));
        return nullptr;
    }
    auto source = std::make_unique<Mp3Source>(handle);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (forcedEncoding != 0) {
        mpg123_format_none(handle);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, forcedEncoding);
    }
    if (mpg123_open(handle, path.c_str()) != MPG123_OK) {
        error = Mp3Trouble(path, mpg123_strerror(handle));
        return nullptr;
    }
    if (!source->Prepare(path, error)) return nullptr;
    return source;
}
