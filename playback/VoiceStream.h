#pragma once
// The tail of one voice's wave sample, read from its file ahead of the mixer.
// The reader thread (or the GUI thread before the voice starts) fills a ring
// of converted values; the audio thread takes them. One writer, one reader,
// no lock between them: the counters are atomic.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SampleConverter;
class SampleSource;

// The part of a wave sample that plays from its file: everything after the
// head held in memory.
struct StreamedTail {
    std::string path;
    int channels = 0;
    int64_t framesInMemory = 0;  // frames of the head, at the output rate
    int64_t totalFrames = 0;     // frames of the whole sample, at the output rate
    // Conversion state at the head's end; null when the file plays unconverted.
    const SampleConverter* boundary = nullptr;
};

class VoiceStream {
public:
    // The stream of `tail` for a voice that starts at value `startValue`
    // (interleaved). GUI thread.
    VoiceStream(const StreamedTail& tail, int64_t startValue);
    ~VoiceStream();
    VoiceStream(const VoiceStream&) = delete;
    VoiceStream& operator=(const VoiceStream&) = delete;

    // Writer side: reads and converts until the ring is full or the sample
    // ends. A file that cannot be opened gives silence for its length.
    void Fill();
    bool Complete() const {
        return written.load(std::memory_order_acquire) >= endValue - firstValue;
    }

    // Whether the `values` values from absolute value `position` on (or all
    // to the sample's end) are read into the ring.
    bool HasRead(int64_t position, int64_t values) const {
        const int64_t end = std::min(position - firstValue + values, endValue - firstValue);
        return written.load(std::memory_order_acquire) >= end;
    }

    // Audio thread: the values from absolute value `position` on that the
    // reader has put in the ring, as one stretch of `frames` frames (0: an
    // underrun); then Taken with the position after what was played, which
    // frees that part of the ring for the reader.
    const float* Ready(int64_t position, int64_t& frames) const;
    void Taken(int64_t position);

    // Set by the mixer when its voice ends; the reader stops filling.
    std::atomic<bool> finished{false};

    static constexpr int64_t RING_FRAMES = 32768;  // about 0.7 s ahead at 48 kHz

private:
    std::string path;
    int channels;
    int64_t firstValue;  // voice position of ring value 0
    int64_t endValue;    // voice position after the sample's last value
    int64_t skipFrames;  // converted frames before firstValue, thrown away
    int64_t seekFrame;   // file frame where reading continues
    std::unique_ptr<SampleConverter> converter;
    std::unique_ptr<SampleSource> source;
    bool opened = false;
    std::vector<float> ring;
    std::vector<float> chunk;
    std::atomic<int64_t> written{0};   // values put into the ring
    std::atomic<int64_t> consumed{0};  // values taken by the mixer
};
