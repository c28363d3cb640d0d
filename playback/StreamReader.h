#pragma once
// The reader thread of the sample bank: keeps the ring of every streaming
// voice filled ahead of the mixer, so the audio thread never reads a file.
// Streams are put in and taken out on the GUI thread; the reader owns none of
// them and frees nothing.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class VoiceStream;

class StreamReader {
public:
    explicit StreamReader(int slots);
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    // Puts `stream` (or nothing) into `slot` and hands back the stream that was
    // there, for the caller to free outside every lock.
    std::unique_ptr<VoiceStream> Swap(int slot, std::unique_ptr<VoiceStream> stream);

    // Times the reader has looked at the rings: it looks only while a voice
    // has a tail left to read, or when a stream is put in.
    int64_t Passes() const { return passes.load(std::memory_order_relaxed); }

private:
    void Run();

    std::atomic<int64_t> passes{0};
    std::mutex lock;  // the slots; held by the reader while it fills
    std::condition_variable wake;
    bool stopping = false;
    std::vector<std::unique_ptr<VoiceStream>> streams;
    std::thread thread;
};
