#pragma once
// One game device (joystick, game pad, dance mat, game drum kit) at a slot
// position, polled by a thread of its own. It keeps the last reported
// position (six axes X, Y, Z, R, U, V on a 0..65535 scale with the centre at
// 32767, a point-of-view hat in hundredths of a degree, 65535 when centred,
// and up to 32 buttons) and reports every change to the sink that captured
// it, on the polling thread.
//
// A device with an R axis reports every axis it has, the hat and all its
// buttons; one without reports only X, Y, Z and buttons 1 to 4. A device with
// more than 32 buttons reports no buttons.
//
// The polling thread sleeps on the device: what arrives is looked at at once,
// and every change it brings is reported in that poll, buttons first (lowest
// first), then the axes in the order X, Y, Z, R, U, V, then the hat. Two
// buttons pressed together thus reach the sink together, not a polling
// period apart. A record never overwrites a change that has not been
// reported yet: a quick tap is a press and a release, and two quick moves of
// one axis are two reports. An idle device costs no processor time whatever
// the period. A device that goes away while open is closed by its thread,
// which tells the sink once.

#include "devices/GameDeviceSystem.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

enum class GameDeviceEventType { ButtonDown, ButtonUp, Move, ZMove };

struct GameDeviceEvent {
    GameDeviceEventType type = GameDeviceEventType::Move;
    int buttonChange = 0;  // index of the changed button, from 0 (0 for axis events)
    int buttonState = 0;   // pressed buttons as last reported
    int joystick = -1;     // slot id of the device
    int x = 0, y = 0, z = 0;
    int axes[GAME_AXIS_COUNT] = {};  // every axis as reported with this change
};

// Receives a device's reports, on its polling thread.
class GameDeviceSink {
public:
    virtual ~GameDeviceSink() = default;
    virtual void OnGameDeviceEvent(const GameDeviceEvent& event) = 0;
    // The device at slot id has gone; it reports nothing more.
    virtual void OnGameDeviceGone(int joystick, const std::string& productName) = 0;
};

class GameDevice {
public:
    static constexpr int POLLING_MIN = 10;
    static constexpr int POLLING_MAX = 1000;
    static constexpr int MAX_BUTTONS = 32;
    static constexpr int MAX_AXES = 6;
    static constexpr int POV_CENTERED = 65535;
    static constexpr int POV_LARGEST_DIRECTION = 35900;
    static constexpr int AXIS_MAX = 65535;
    static constexpr int AXIS_CENTRE = 32767;

    // The n-th present device (counting from 0) of the system's slots.
    GameDevice(GameDeviceSystem& system, int n);
    ~GameDevice();
    GameDevice(const GameDevice&) = delete;
    GameDevice& operator=(const GameDevice&) = delete;

    // How many slots hold a device.
    static int GetNumberJoysticks(GameDeviceSystem& system);

    bool IsOk() const { return joystick >= 0; }
    int GetJoystickId() const { return joystick; }
    std::string GetProductName() const { return description.name; }
    // Set once the device has gone away while open.
    bool IsGone() const { return gone; }

    // sink receives the reports from now on; a period within 10..1000 ms
    // becomes the polling period, and 0 sets the movement threshold to 0
    // (the old one comes back on release). False without a device.
    bool SetCapture(GameDeviceSink* sink, int pollingFreq);
    bool ReleaseCapture();
    int GetPollingPeriod() const { return pollingPeriod; }

    int GetXPosition() const { return last[AXIS_X]; }
    int GetYPosition() const { return last[AXIS_Y]; }
    int GetZPosition() const { return last[AXIS_Z]; }
    int GetRudderPosition() const { return last[AXIS_R]; }
    int GetUPosition() const { return last[AXIS_U]; }
    int GetVPosition() const { return last[AXIS_V]; }
    int GetPosition(int axis) const { return last[axis]; }
    int GetPOVCTSPosition() const { return lastPov; }
    int GetButtonState() const { return buttonState; }

    int GetManufacturerId() const { return vendorId; }
    int GetProductId() const { return productId; }
    int GetMin(int axis) const { return axisMin[axis]; }
    int GetMax(int axis) const { return axisMax[axis]; }
    int GetXMin() const { return axisMin[AXIS_X]; }
    int GetXMax() const { return axisMax[AXIS_X]; }
    int GetYMin() const { return axisMin[AXIS_Y]; }
    int GetYMax() const { return axisMax[AXIS_Y]; }
    int GetZMin() const { return axisMin[AXIS_Z]; }
    int GetZMax() const { return axisMax[AXIS_Z]; }
    int GetRudderMin() const { return axisMin[AXIS_R]; }
    int GetRudderMax() const { return axisMax[AXIS_R]; }
    int GetUMin() const { return axisMin[AXIS_U]; }
    int GetUMax() const { return axisMax[AXIS_U]; }
    int GetVMin() const { return axisMin[AXIS_V]; }
    int GetVMax() const { return axisMax[AXIS_V]; }
    int GetNumberButtons() const { return numButtons; }
    int GetMaxButtons() const { return MAX_BUTTONS; }
    int GetNumberAxes() const { return numAxes; }
    int GetMaxAxes() const { return MAX_AXES; }
    int GetPollingMin() const { return POLLING_MIN; }
    int GetPollingMax() const { return POLLING_MAX; }

    bool HasAxis(int axis) const { return has[axis]; }
    bool HasZ() const { return has[AXIS_Z]; }
    bool HasRudder() const { return has[AXIS_R]; }
    bool HasU() const { return has[AXIS_U]; }
    bool HasV() const { return has[AXIS_V]; }
    bool HasPOV() const { return hasPov; }
    bool HasPOV4Dir() const { return hasPov; }
    bool HasPOVCTS() const { return false; }

    int GetMovementThreshold() const;
    void SetMovementThreshold(int threshold);

    // A device axis value (-32767..32767) on the program's 0..65535 scale.
    static int ScaleAxis(int value);
    // The hat direction from its two axes, in hundredths of a degree.
    static int PovFromHat(int hatX, int hatY);

private:
    // The device's state as its records left it (polling thread only).
    struct Reading {
        int axes[GAME_AXIS_COUNT] = {};
        int pov = POV_CENTERED;
        int hatX = 0, hatY = 0;
        uint32_t buttons = 0;
    };

    void ReadCaps();
    void Apply(const JoystickRecord& record);
    // Whether a record would overwrite a change not yet reported.
    bool Overwrites(const JoystickRecord& record) const;
    // Applies waiting records up to the first that would overwrite a change
    // not yet reported, so a quick press and release, or two quick moves of
    // one axis, are each reported.
    void Advance();
    bool Drain();
    bool IsReported(int axis) const;
    void Run();
    // Reports the first change of the reading, if any; returns whether it did.
    bool ReportOne();
    // One poll: reports every change of what was read, in order.
    void Poll();
    bool AxisDiffers(int axis, int threshold) const;
    // The first axis that differs from its last value, or -1; the hat is GAME_AXIS_COUNT.
    int ChangedAxis() const;
    uint32_t ReportedButtons() const;
    void Post(const GameDeviceEvent& event);
    void Stop();

    GameDeviceSystem& system;
    int joystick = -1;
    std::unique_ptr<GameDeviceChannel> channel;
    GameDeviceDescription description;
    std::vector<JoystickRecord> records;  // read but not yet applied (polling thread)
    std::size_t nextRecord = 0;

    uint16_t vendorId = 0, productId = 0;
    int axisMin[GAME_AXIS_COUNT] = {};
    int axisMax[GAME_AXIS_COUNT] = {};
    bool has[GAME_AXIS_COUNT] = {};
    bool hasPov = false;
    int numButtons = 0, numAxes = 0;
    uint32_t buttonMask = 0;
    int savedThreshold = 0;

    Reading reading;
    std::atomic<int> last[GAME_AXIS_COUNT] = {};
    std::atomic<int> lastPov{POV_CENTERED};
    std::atomic<int> buttonState{0};
    std::atomic<GameDeviceSink*> sink{nullptr};
    std::atomic<int> pollingPeriod{0};
    std::atomic<bool> gone{false};
    int wakeFd = -1;  // an eventfd that ends the polling thread's wait
    std::thread thread;
};
