#pragma once
// What the game-device tests share: a sink that records a device's reports
// and waits for them, the device value that reads as a given position, and
// the game-device layer with the test as its GUI thread.

#include "devices/GameDevice.h"
#include "devices/JoystickDevices.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class RecordingGameDeviceSink : public GameDeviceSink {
public:
    void OnGameDeviceEvent(const GameDeviceEvent& event) override {
        std::lock_guard<std::mutex> hold(lock);
        events.push_back(event);
        changed.notify_all();
    }
    void OnGameDeviceGone(int joystick, const std::string& productName) override {
        std::lock_guard<std::mutex> hold(lock);
        gone.push_back(std::to_string(joystick) + " " + productName);
        changed.notify_all();
    }
    // Waits until count reports have come (or 2 s passed); returns them all.
    std::vector<GameDeviceEvent> WaitFor(std::size_t count) {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait_for(hold, std::chrono::seconds(2), [&] { return events.size() >= count; });
        return events;
    }
    // Everything that came within a short while, for checks that nothing more comes.
    std::vector<GameDeviceEvent> Settle() {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        std::lock_guard<std::mutex> hold(lock);
        return events;
    }
    std::vector<std::string> WaitForGone() {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait_for(hold, std::chrono::seconds(2), [&] { return !gone.empty(); });
        return gone;
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    std::vector<GameDeviceEvent> events;
    std::vector<std::string> gone;
};

// The device value (-32767..32767) that the program reads as position.
inline int DeviceValueFor(int position) {
    for (int value = -32767; value < 32767; ++value)
        if (GameDevice::ScaleAxis(value) >= position) return value;
    return 32767;
}

// The layer with the GUI thread played by the test: what the layer hands to
// the GUI waits in a queue until the test runs it, and the engine is a list
// of what was sent (from the devices' polling threads).
using Bytes = std::vector<unsigned char>;

class TestLayer : public JoystickDevices {
public:
    explicit TestLayer(const std::string& folder)
        : JoystickDevices(
              std::make_unique<LinuxGameDeviceSystem>(folder),
              [this](std::function<void()> call) { PostToGui(std::move(call)); },
              [this](const std::string& deviceName, Bytes& message) {
                  SendSignal(deviceName, message);
              }) {}
    ~TestLayer() override { CloseAll(); }

    // Runs what is handed to the GUI until `count` signals were sent or 2 s
    // passed, then whatever the GUI still has; returns every signal sent so far.
    std::vector<Bytes> WaitForSignals(std::size_t count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (RunOne(end, count)) {
        }
        while (RunOne(std::chrono::steady_clock::now(), SIZE_MAX)) {
        }
        return Sent();
    }
    // Waits until `count` signals were sent or 2 s passed while the GUI runs
    // nothing, as a GUI busy elsewhere does; returns every signal sent so far.
    std::vector<Bytes> WaitForSignalsGuiBlocked(std::size_t count) {
        std::unique_lock<std::mutex> hold(lock);
        arrived.wait_for(hold, std::chrono::seconds(2), [&] { return sent.size() >= count; });
        return sent;
    }
    // Runs whatever comes within a short while.
    std::vector<Bytes> Settle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(80);
        while (RunOne(end, SIZE_MAX)) {
        }
        return Sent();
    }
    std::vector<Bytes> Sent() {
        std::lock_guard<std::mutex> hold(lock);
        return sent;
    }
    std::vector<std::string> Names() {
        std::lock_guard<std::mutex> hold(lock);
        return names;
    }
    bool toEngine = false;  // the signals go on to the engine as well

private:
    void PostToGui(std::function<void()> call) {
        std::lock_guard<std::mutex> hold(lock);
        queue.push_back(std::move(call));
        arrived.notify_all();
    }
    void SendSignal(const std::string& deviceName, Bytes& message) {
        {
            std::lock_guard<std::mutex> hold(lock);
            names.push_back(deviceName);
            sent.push_back(message);
            arrived.notify_all();
        }
        if (toEngine) SendToEngine(deviceName, message);
    }

    // Waits until the GUI has something to run, runs it and returns true;
    // false once `count` signals were sent or at `end`.
    bool RunOne(std::chrono::steady_clock::time_point end, std::size_t count) {
        std::function<void()> call;
        {
            std::unique_lock<std::mutex> hold(lock);
            if (!arrived.wait_until(hold, end,
                                    [&] { return !queue.empty() || sent.size() >= count; }) ||
                queue.empty())
                return false;
            call = std::move(queue.front());
            queue.pop_front();
        }
        call();
        return true;
    }

    std::mutex lock;
    std::condition_variable arrived;
    std::deque<std::function<void()>> queue;
    std::vector<Bytes> sent;
    std::vector<std::string> names;
};
