#include "devices/DeviceLayersClose.h"

#include "devices/AudioDevices.h"
#include "devices/MidiDevices.h"
#include "engine/MessageService.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace DeviceLayersClose {

namespace {

std::atomic<int> overrunning{0};

// What the waiting thread and the closing thread share; the closing thread
// keeps it alive when the waiter has given up on it.
struct Closing {
    std::function<void()> close;
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    bool givenUp = false;
};

void RunClosing(const std::shared_ptr<Closing>& closing) {
    try {
        closing->close();
    } catch (...) {
        // A library error while closing ends this closing, never the program.
    }
    closing->close = nullptr;  // what it held goes on this thread, within the wait
    std::lock_guard<std::mutex> hold(closing->lock);
    closing->done = true;
    if (closing->givenUp) overrunning.fetch_sub(1);
    closing->ended.notify_all();
}

// The audio layer's error boxes while it closes off the GUI thread: their
// texts kept, never shown from here.
class KeptMessages : public MessageService {
public:
    void Show(const std::string&, const std::string& text, int) override {
        std::lock_guard<std::mutex> hold(lock);
        texts.push_back(text);
    }
    bool Ask(const std::string&, const std::string&, int) override { return false; }
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> hold(lock);
        return std::move(texts);
    }

private:
    std::mutex lock;
    std::vector<std::string> texts;
};

}  // namespace

bool RunWithin(std::function<void()> close, std::chrono::milliseconds limit) {
    auto closing = std::make_shared<Closing>();
    closing->close = std::move(close);
    std::thread worker;
    try {
        worker = std::thread(RunClosing, closing);
    } catch (const std::system_error&) {
        RunClosing(closing);
        return true;
    }
    std::unique_lock<std::mutex> hold(closing->lock);
    if (closing->ended.wait_for(hold, limit, [&] { return closing->done; })) {
        hold.unlock();
        worker.join();
        return true;
    }
    closing->givenUp = true;
    overrunning.fetch_add(1);
    hold.unlock();
    worker.detach();
    return false;
}

int StillClosing() {
    return overrunning.load();
}

bool CloseLayers(std::unique_ptr<MidiDevices> midi, std::unique_ptr<AudioDevices> audio,
                 std::chrono::milliseconds limit, std::vector<std::string>& errors) {
    auto kept = std::make_shared<KeptMessages>();
    if (audio) audio->SetMessages(*kept);
    // No box is ever shown from the closing thread: the MIDI layer, which
    // says nothing while it closes, would write to the error stream.
    if (midi) midi->SetMessages(nullptr);
    // Shared pointers only because a std::function must be copyable: the
    // closing alone owns the layers.
    const bool inTime = RunWithin(
        [midiLayer = std::shared_ptr<MidiDevices>(std::move(midi)),
         audioLayer = std::shared_ptr<AudioDevices>(std::move(audio)), kept]() mutable {
            midiLayer.reset();
            audioLayer.reset();
        },
        limit);
    if (inTime) errors = kept->Take();
    return inTime;
}

}  // namespace DeviceLayersClose
