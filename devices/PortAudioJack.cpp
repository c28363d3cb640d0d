#include "devices/PortAudioJack.h"

#include <dlfcn.h>
#include <jack/jack.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The library's own function of that name, past the ones defined below.
template <typename Function>
Function Library(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// PortAudio's client: its notice of the server's end, and whether it came.
std::atomic<JackShutdownCallback> portAudioNotice{nullptr};
std::atomic<void*> portAudioNoticeArgument{nullptr};
std::atomic<bool> serverGone{false};

// On the thread that starts PortAudio: the client registered now is its.
thread_local bool startingPortAudio = false;
// On the threads that let go of PortAudio after its server went: every
// client and port they name is the lost client's.
thread_local bool lettingGo = false;

class Marked {
public:
    explicit Marked(bool& mark) : mark(mark) { mark = true; }
    ~Marked() { mark = false; }
    Marked(const Marked&) = delete;
    Marked& operator=(const Marked&) = delete;

private:
    bool& mark;
};

void OnPortAudioServerGone(void*) {
    serverGone = true;
    if (JackShutdownCallback notice = portAudioNotice.load())
        notice(portAudioNoticeArgument.load());
}

// The streams being closed after the server went. PortAudio's notice walks
// every stream it serves, so no stream may be freed while a notice can still
// be given: each close is held where it first releases a port of its stream
// (just before the stream is freed) until every close has come that far.
struct Closings {
    std::mutex lock;
    std::condition_variable changed;
    size_t held = 0;
    bool holding = true;
};
thread_local Closings* closingHeldIn = nullptr;

void HoldFirstRelease() {
    Closings* closings = closingHeldIn;
    if (closings == nullptr) return;
    closingHeldIn = nullptr;
    std::unique_lock<std::mutex> hold(closings->lock);
    ++closings->held;
    closings->changed.notify_all();
    closings->changed.wait(hold, [closings] { return !closings->holding; });
}

// How often a close waiting for the gone server is woken until it goes on.
constexpr auto WAKE_PERIOD = std::chrono::milliseconds(2);

}  // namespace

// ---- The JACK library's functions, as the whole program sees them ----

extern "C" void jack_on_shutdown(jack_client_t* client, JackShutdownCallback notice, void* arg) {
    static const auto library =
        Library<void (*)(jack_client_t*, JackShutdownCallback, void*)>("jack_on_shutdown");
    if (!startingPortAudio) {
        library(client, notice, arg);
        return;
    }
    portAudioNotice = notice;
    portAudioNoticeArgument = arg;
    library(client, OnPortAudioServerGone, nullptr);
}

extern "C" int jack_deactivate(jack_client_t* client) {
    static const auto library = Library<int (*)(jack_client_t*)>("jack_deactivate");
    return lettingGo ? 0 : library(client);  // a lost client runs no more
}

extern "C" int jack_client_close(jack_client_t* client) {
    static const auto library = Library<int (*)(jack_client_t*)>("jack_client_close");
    return lettingGo ? 0 : library(client);  // the library freed it with its server
}

extern "C" int jack_port_unregister(jack_client_t* client, jack_port_t* port) {
    static const auto library =
        Library<int (*)(jack_client_t*, jack_port_t*)>("jack_port_unregister");
    if (!lettingGo) return library(client, port);
    HoldFirstRelease();
    return 0;  // its ports went with the server
}

namespace PortAudioJack {

PaError Start() {
    portAudioNotice = nullptr;
    portAudioNoticeArgument = nullptr;
    serverGone = false;
    Marked starting(startingPortAudio);
    return Pa_Initialize();
}

bool ServerGone() {
    return serverGone.load();
}

bool LetGo(const std::vector<PaStream*>& jackStreams, std::chrono::milliseconds limit) {
    Marked marked(lettingGo);
    auto closings = std::make_shared<Closings>();
    std::vector<std::thread> closes;
    bool allHeld = true;
    // One close at a time comes to its hold: PortAudio's list of open
    // streams, which a close leaves first, is no place for two at once.
    for (PaStream* stream : jackStreams) {
        closes.emplace_back([stream, closings] {
            Marked closing(lettingGo);
            closingHeldIn = closings.get();
            Pa_CloseStream(stream);
            closingHeldIn = nullptr;
        });
        const auto end = std::chrono::steady_clock::now() + limit;
        std::unique_lock<std::mutex> hold(closings->lock);
        while (closings->held < closes.size()) {
            if (std::chrono::steady_clock::now() >= end) {
                allHeld = false;
                break;
            }
            hold.unlock();
            // PortAudio's own notice of the server's end wakes the close
            // that waits for a cycle of that server.
            if (JackShutdownCallback notice = portAudioNotice.load())
                notice(portAudioNoticeArgument.load());
            hold.lock();
            closings->changed.wait_for(hold, WAKE_PERIOD);
        }
        if (!allHeld) break;
    }
    // No notice is given from here on: the streams may go.
    {
        std::lock_guard<std::mutex> hold(closings->lock);
        closings->holding = false;
    }
    closings->changed.notify_all();
    if (!allHeld) {
        for (std::thread& close : closes) close.detach();
        return false;
    }
    for (std::thread& close : closes) close.join();
    Pa_Terminate();
    portAudioNotice = nullptr;
    return true;
}

}  // namespace PortAudioJack
