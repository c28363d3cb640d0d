/*
 * Builds test signals as interleaved float frames and writes them to disk, with channel c of frame
 * f at index f * channels + c. SineFrames and RampFrames make the values; WriteWave stores them
 * through libsndfile, by default as 32-bit float wave, and WriteMp3 encodes them with LAME at 128
 * kbit/s. Both writers return false when opening, encoding, writing or closing fails.
 */
#include "SoundFiles.h"

#include <lame/lame.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>

std::vector<float> SineFrames(int frames, int channels, double period) {
    std::vector<float> values(static_cast<size_t>(frames) * channels);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            values[static_cast<size_t>(f) * channels + c] =
                0.5f * static_cast<float>(std::sin(2 * M_PI * (f / period + c / 4.0)));
    return values;
}

std::vector<float> RampFrames(int frames, int channels) {
    const size_t count = static_cast<size_t>(frames) * channels;
    std::vector<float> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = static_cast<float>(1.8 * static_cast<double>(i) / count - 0.9);
    return values;
}

bool WriteWave(const std::string& path, int rate, int channels, const std::vector<float>& values,
               int format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format != 0 ? format : (SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    // A trailing partial frame, if the size is not a multiple of channels, is not written.
    const sf_count_t frames = static_cast<sf_count_t>(values.size() / channels);
    const bool ok = sf_writef_float(file, values.data(), frames) == frames;
    // The file is closed even after a short write, so the handle is always released.
    return sf_close(file) == 0 && ok;
}

bool WriteMp3(const std::string& path, int rate, int channels, const std::vector<float>& values) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 5);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    const int frames = static_cast<int>(values.size() / channels);
    // The buffer holds 1.25 bytes per frame plus fixed headroom, so the encoded frames and the
    // flush fit in one buffer.
    std::vector<unsigned char> mp3(static_cast<size_t>(frames) * 5 / 4 + 7200 + 16384);
    std::vector<float> left(frames), right(frames);
    for (int f = 0; f < frames; ++f) {
        left[f] = values[static_cast<size_t>(f) * channels];
        // Mono input feeds its one channel to both encoder inputs; channels past the second are
        // dropped.
        right[f] = values[static_cast<size_t>(f) * channels + (channels > 1 ? 1 : 0)];
    }
    int bytes = lame_encode_buffer_ieee_float(lame, left.data(), right.data(), frames, mp3.data(),
                                              static_cast<int>(mp3.size()));
    if (bytes < 0) {
        lame_close(lame);
        return false;
    }
    bytes += lame_encode_flush(lame, mp3.data() + bytes, static_cast<int>(mp3.size()) - bytes);
    FILE* file = std::fopen(path.c_str(), "wb+");
    bool ok = file != nullptr;
    if (ok) {
        ok = std::fwrite(mp3.data(), 1, static_cast<size_t>(bytes), file) ==
             static_cast<size_t>(bytes);
        // The LAME tag in the first frame tells the decoder the exact length.
        lame_mp3_tags_fid(lame, file);
        ok = std::fclose(file) == 0 && ok;
    }
    lame_close(lame);
    return ok;
}

