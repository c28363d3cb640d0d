#pragma once
// A sound file opened for reading as 32-bit float frames: wave files through
// libsndfile, MP3 files through libmpg123. Opening fails with the message the
// drummer is shown.

#include <cstdint>
#include <memory>
#include <string>

struct SampleFileInfo {
    int64_t frames = 0;  // frames in the whole file
    int sampleRate = 0;  // Hz, as the file states it
    int channels = 0;
    int format = 0;    // the sound-file library's format code; 6 (float) for MP3
    int sections = 0;  // the sound-file library's values; 0 for MP3
    int seekable = 0;
};

class SampleSource {
public:
    virtual ~SampleSource() = default;
    const SampleFileInfo& Info() const { return info; }
    // Reads up to `frames` interleaved frames; fewer only at the end of the file.
    virtual int64_t Read(float* out, int64_t frames) = 0;
    virtual bool Seek(int64_t frame) = 0;
    // Closes the file; false when the library reports an error.
    virtual bool Close() = 0;

protected:
    SampleFileInfo info;
};

// The MP3 decoder's output encoding that an MP3 source reads (signed 16-bit).
constexpr int MP3_ENCODING_SIGNED_16 = 0xD0;

// The drummer's messages for a wave file and an MP3 file that cannot be
// loaded for `reason`; each names the file.
std::string WaveTrouble(const std::string& path, const std::string& reason);
std::string Mp3Trouble(const std::string& path, const std::string& reason);

// A wave file; null with `error` set when it cannot be read as sound.
std::unique_ptr<SampleSource> OpenWaveSource(const std::string& path, std::string& error);
// An MP3 file. `forcedEncoding` other than 0 asks the decoder for that output
// encoding instead of its own choice (so the refusal of foreign encodings can
// be shown); null with `error` set to the drummer's message on failure.
std::unique_ptr<SampleSource> OpenMp3Source(const std::string& path, std::string& error,
                                            int forcedEncoding = 0);
