#include "devices/DeviceLayersClose.h"

#include "devices/AudioDevices.h"
#include "devices/AudioLayerUi.h"
#include "devices/MidiDevices.h"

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

// The audio layer's messages while it closes off the GUI thread: kept, never
// shown from here.
class KeptMessages : public AudioLayerUi {
public:
    void ShowError(const std::string& text) override {
        std::lock_guard<std::mutex> hold(lock);
        texts.push_back(text);
    }
    void ShowDetectionWindow(const std::string&) override {}
    void DetectionEnded() override {}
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
    if (audio) audio->SetUi(*kept);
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
