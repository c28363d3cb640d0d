#include "playback/VoiceStream.h"

#include <algorithm>
#include <exception>

#include "playback/SampleConverter.h"
#include "playback/SampleSource.h"

namespace {
constexpr int64_t CHUNK_FRAMES = 4096;  // frames converted per step of the reader
}

VoiceStream::VoiceStream(const StreamedTail& tail, int64_t startValue)
    : path(tail.path), channels(std::max(tail.channels, 1)) {
    const int64_t memoryValues = tail.framesInMemory * channels;
    const int64_t startFrameValue = startValue - startValue % channels;
    firstValue = std::max(memoryValues, startFrameValue);
    endValue = tail.totalFrames * channels;
    if (tail.boundary != nullptr && tail.boundary->Converts()) {
        // Converted frames continue from the conversion state at the head's end.
        converter = std::make_unique<SampleConverter>(*tail.boundary);
        seekFrame = converter->FramesRead();
        skipFrames = (firstValue - memoryValues) / channels;
    } else {
        // Unconverted frames are found by seeking straight to them.
        converter = std::make_unique<SampleConverter>(channels, 1, 1);
        seekFrame = firstValue / channels;
        skipFrames = 0;
    }
    ring.assign(static_cast<size_t>(RING_FRAMES * channels), 0.0f);
    chunk.assign(static_cast<size_t>(CHUNK_FRAMES * channels), 0.0f);
}

VoiceStream::~VoiceStream() = default;

void VoiceStream::Fill() {
    if (finished.load(std::memory_order_acquire)) return;
    if (!opened) {
        opened = true;
        // Runs on the reader thread too, where nothing may escape: a file
        // that cannot be opened for any reason plays as silence.
        try {
            std::string error;
            source = OpenWaveSource(path, error);
            if (source && !source->Seek(seekFrame)) source.reset();
        } catch (const std::exception&) {
            source.reset();
        }
    }
    while (skipFrames > 0) {
        const int64_t step = std::min(skipFrames, CHUNK_FRAMES);
        const int64_t got = source ? converter->Produce(*source, chunk.data(), step) : 0;
        skipFrames = got > 0 ? skipFrames - got : 0;
    }
    const int64_t ringValues = static_cast<int64_t>(ring.size());
    for (;;) {
        const int64_t w = written.load(std::memory_order_relaxed);
        const int64_t c = consumed.load(std::memory_order_acquire);
        const int64_t remaining = endValue - firstValue - w;
        const int64_t space = ringValues - (w - c);
        const int64_t frames = std::min({remaining, space, CHUNK_FRAMES * channels}) / channels;
        if (frames <= 0) return;
        int64_t got = source ? converter->Produce(*source, chunk.data(), frames) : 0;
        // What the file no longer delivers plays as silence up to the sample's end.
        std::fill(chunk.begin() + got * channels, chunk.begin() + frames * channels, 0.0f);
        const int64_t values = frames * channels;
        const int64_t at = w % ringValues;
        const int64_t first = std::min(values, ringValues - at);
        std::copy_n(chunk.begin(), first, ring.begin() + at);
        std::copy_n(chunk.begin() + first, values - first, ring.begin());
        written.store(w + frames * channels, std::memory_order_release);
    }
}

const float* VoiceStream::Ready(int64_t position, int64_t& frames) const {
    frames = 0;
    const int64_t rel = position - firstValue;
    const int64_t ringValues = static_cast<int64_t>(ring.size());
    const int64_t available = written.load(std::memory_order_acquire) - rel;
    if (rel < 0 || available <= 0) return nullptr;
    const int64_t at = rel % ringValues;
    // The ring holds whole frames, so a stretch up to its end does too.
    frames = std::min(available, ringValues - at) / channels;
    return ring.data() + at;
}

void VoiceStream::Taken(int64_t position) {
    consumed.store(position - firstValue, std::memory_order_release);
}
