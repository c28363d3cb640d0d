#include "playback/StreamReader.h"

#include <chrono>

#include "playback/VoiceStream.h"

namespace {
// How often the reader looks at the rings while a voice still has a tail to
// read; a ring holds far more than this.
constexpr std::chrono::milliseconds READER_PERIOD{3};
}  // namespace

StreamReader::StreamReader(int slots) : streams(static_cast<size_t>(slots)) {
    thread = std::thread([this] { Run(); });
}

StreamReader::~StreamReader() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

std::unique_ptr<VoiceStream> StreamReader::Swap(int slot, std::unique_ptr<VoiceStream> stream) {
    std::unique_ptr<VoiceStream> old;
    {
        std::lock_guard<std::mutex> hold(lock);
        old = std::move(streams[static_cast<size_t>(slot)]);
        streams[static_cast<size_t>(slot)] = std::move(stream);
    }
    wake.notify_all();
    return old;
}

void StreamReader::Run() {
    std::unique_lock<std::mutex> hold(lock);
    while (!stopping) {
        bool unread = false;  // a voice whose tail is not all in its ring yet
        for (auto& stream : streams) {
            if (!stream || stream->finished.load() || stream->Complete()) continue;
            stream->Fill();
            unread = unread || !stream->Complete();
        }
        passes.fetch_add(1, std::memory_order_relaxed);
        // With no tail left to read the reader sleeps until a stream comes.
        if (unread)
            wake.wait_for(hold, READER_PERIOD);
        else
            wake.wait(hold);
    }
}
