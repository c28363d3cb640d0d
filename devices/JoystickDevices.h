#pragma once
// The game-device layer behind the hidden game-device window: opens the
// devices the user chose by product name, keeps each one's axis limits, and
// turns every button press, release and axis move into a game-device signal
// for the engine: three bytes (device index, button number 1..32 or axis
// letter, value), where a button sends 64 when pressed and 0 when released
// and an axis its value scaled to 0..127 against the axis maximum.
//
// Devices report on their own polling threads, and JoyProc turns each report
// into signals and hands them to the engine right there, as the MIDI and
// audio inputs do: a busy GUI never delays a hit. Only what the user sees
// goes to the GUI thread, through the GuiPost it was given: the extremes
// found while calibrating and the line about a device that went away. The
// devices know the layer only as their sink. SetDevices, Reopen and the
// limit setters run on the GUI thread; the device list and the limits are
// shared with the polling threads under a lock of their own, which is never
// held while a signal goes to the engine or while a device is closed.
// Closing a device waits for its polling thread, so nothing it reported is
// still on its way to the engine afterwards: close the devices (CloseAll)
// before the engine or its outputs go.

#include "devices/GameDevice.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The devices report to the layer as their sink (a test can stand in for a
// device through it).
class JoystickDevices : public GameDeviceSink {
public:
    // The options dialog's minimum (maximum false) or maximum field of an
    // axis shows a new extreme found while calibrating.
    using CalibrationView = std::function<void(int axis, bool maximum, const std::string& text)>;
    // One line for the user (a device went away).
    using StatusSink = std::function<void(const std::string& text)>;
    // Runs `call` on the GUI thread later; called on polling threads.
    using GuiPost = std::function<void(std::function<void()> call)>;
    // Hands one game-device signal on; called on polling threads.
    using SignalSend =
        std::function<void(const std::string& deviceName, std::vector<unsigned char>& message)>;

    static constexpr int CALIBRATION_START_MIN = 65000;
    static constexpr int DEFAULT_POLL_SPEED = 10;
    static constexpr unsigned char BUTTON_DOWN = 64;
    static const char* const DRUM_NAME;
    static const char* const CONVERTER_NAME;

    // `post` is how work reaches the GUI thread; the signals go to the engine
    // unless `send` takes them.
    JoystickDevices(std::unique_ptr<GameDeviceSystem> system, GuiPost post,
                    SignalSend send = nullptr);
    ~JoystickDevices() override;
    JoystickDevices(const JoystickDevices&) = delete;
    JoystickDevices& operator=(const JoystickDevices&) = delete;

    // Product names of every present device, in slot order (equal names repeat).
    std::vector<std::string> GetDeviceNames();
    // Closes every open device and opens, for each name in order, the first
    // present device of that name not taken by an earlier name.
    void SetDevices(const std::vector<std::string>& names);
    // Opens the same devices again (new polling speed, fresh capabilities),
    // keeping the first device's limits on every device.
    void Reopen();
    const std::vector<std::string>& GetOpenNames() const { return deviceNames; }
    int OpenCount() const { return static_cast<int>(devices.size()); }
    // The open device at a device index (its slot, capabilities, positions).
    const GameDevice* OpenDevice(int index) const;

    // The polling period in ms that each device gets when opened (10..1000
    // are accepted; anything else leaves a device polling without pause).
    int joystickPollSpeed = DEFAULT_POLL_SPEED;

    // Limits of the first open device (0 when none is open); the setters
    // change every open device. axis is a GameAxis.
    int GetJoyMin(int axis) const;
    int GetJoyMax(int axis) const;
    void SetJoyMin(int axis, int value);
    void SetJoyMax(int axis, int value);
    int GetJoyMinX() const { return GetJoyMin(AXIS_X); }
    int GetJoyMaxX() const { return GetJoyMax(AXIS_X); }
    int GetJoyMinY() const { return GetJoyMin(AXIS_Y); }
    int GetJoyMaxY() const { return GetJoyMax(AXIS_Y); }
    int GetJoyMinZ() const { return GetJoyMin(AXIS_Z); }
    int GetJoyMaxZ() const { return GetJoyMax(AXIS_Z); }
    int GetJoyMinR() const { return GetJoyMin(AXIS_R); }
    int GetJoyMaxR() const { return GetJoyMax(AXIS_R); }
    int GetJoyMinU() const { return GetJoyMin(AXIS_U); }
    int GetJoyMaxU() const { return GetJoyMax(AXIS_U); }
    int GetJoyMinV() const { return GetJoyMin(AXIS_V); }
    int GetJoyMaxV() const { return GetJoyMax(AXIS_V); }
    void SetJoyMinX(int v) { SetJoyMin(AXIS_X, v); }
    void SetJoyMaxX(int v) { SetJoyMax(AXIS_X, v); }
    void SetJoyMinY(int v) { SetJoyMin(AXIS_Y, v); }
    void SetJoyMaxY(int v) { SetJoyMax(AXIS_Y, v); }
    void SetJoyMinZ(int v) { SetJoyMin(AXIS_Z, v); }
    void SetJoyMaxZ(int v) { SetJoyMax(AXIS_Z, v); }
    void SetJoyMinR(int v) { SetJoyMin(AXIS_R, v); }
    void SetJoyMaxR(int v) { SetJoyMax(AXIS_R, v); }
    void SetJoyMinU(int v) { SetJoyMin(AXIS_U, v); }
    void SetJoyMaxU(int v) { SetJoyMax(AXIS_U, v); }
    void SetJoyMinV(int v) { SetJoyMin(AXIS_V, v); }
    void SetJoyMaxV(int v) { SetJoyMax(AXIS_V, v); }

    // Calibration watch: while on and a view is set, each new extreme of an
    // axis is recorded and shown.
    void StartCalibration() { calibrating = true; }
    void StopCalibration() { calibrating = false; }
    bool IsCalibrating() const { return calibrating; }
    void ResetCalibration();
    int ObservedMin(int axis) const { return observedMin[axis]; }
    int ObservedMax(int axis) const { return observedMax[axis]; }
    // Empty: the options dialog does not exist.
    void SetCalibrationView(CalibrationView view) { calibrationView = std::move(view); }
    void SetStatusSink(StatusSink sink) { statusSink = std::move(sink); }

    // One device report, on the device's polling thread.
    void JoyProc(const GameDeviceEvent& event);

    // Releases and closes every open device (their polling threads end).
    void CloseAll();

    // What the layer sends when no other receiver is given: the engine.
    static void SendToEngine(const std::string& deviceName, std::vector<unsigned char>& message);

private:
    struct JoyDevice {
        std::unique_ptr<GameDevice> joystick;
        int joyMin[GAME_AXIS_COUNT] = {};
        int joyMax[GAME_AXIS_COUNT] = {};
        int last[GAME_AXIS_COUNT] = {};
        // Converter pad buttons held: X low (1), X high (6), Y low (5), Y high (4).
        bool held[2][2] = {};
    };

    void OnGameDeviceEvent(const GameDeviceEvent& event) override;
    void OnGameDeviceGone(int joystick, const std::string& productName) override;
    void OpenAt(int position, const std::string& name);
    int IndexOf(int joystick) const;
    // The changed axis of a move report, or -1 when none changed.
    int ChangedAxis(const JoyDevice& device, const GameDeviceEvent& event) const;
    // GUI thread: records and shows a new extreme of an axis.
    void Calibrate(int axis, int value);
    // The messages an axis value becomes: one, or the converter pad's buttons.
    std::vector<std::vector<unsigned char>> AxisMessages(JoyDevice& device, int index, int axis,
                                                         unsigned char value, bool converter);

    std::unique_ptr<GameDeviceSystem> system;
    const GuiPost postToGui;
    const SignalSend sendSignal;
    std::atomic<bool> calibrating{false};
    int observedMin[GAME_AXIS_COUNT];  // GUI thread
    int observedMax[GAME_AXIS_COUNT];  // GUI thread
    std::vector<std::string> deviceNames;  // GUI thread
    // Guards `devices` and each device's limits, last values and converter
    // flags: the GUI thread changes them, the polling threads read and turn
    // reports into signals with them.
    mutable std::mutex devicesLock;
    std::vector<std::unique_ptr<JoyDevice>> devices;
    CalibrationView calibrationView;
    StatusSink statusSink;
};
