#include "devices/DeviceLayersClose.h"

#include "devices/AudioDevices.h"
#include "devices/MidiDevices.h"
#include "engine/MessageService.h"

#include <atomic>
#include <mutex>

namespace DeviceLayersClose {

namespace {

std::atomic<int> overrunning{0};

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
    return ServerWait::RunWithin(std::move(close), limit, &overrunning);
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
