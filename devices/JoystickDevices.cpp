#include "devices/JoystickDevices.h"

#include "engine/EngineOutlet.h"
#include "engine/Process.h"

#include <algorithm>

const char* const JoystickDevices::DRUM_NAME = "DRUM";
const char* const JoystickDevices::CONVERTER_NAME = "TWIN PS TO PC CONVERTER";

namespace {

const unsigned char AXIS_LETTERS[GAME_AXIS_COUNT] = {'X', 'Y', 'Z', 'R', 'U', 'V'};
const int DRUM_MAX = 10000;
// Where a converter pad's direction pad reads when centred.
const unsigned char PAD_CENTRE = 62;
const unsigned char PAD_HIGH = 127;

// The engine's message bytes are unsigned: only the low 8 bits of a value travel.
unsigned char LowByte(int value) {
    return static_cast<unsigned char>(value & 0xFF);
}

}  // namespace

JoystickDevices::JoystickDevices(std::unique_ptr<GameDeviceSystem> deviceSystem, GuiPost post,
                                 SignalSend send)
    : system(std::move(deviceSystem)),
      postToGui(std::move(post)),
      sendSignal(send ? std::move(send) : SignalSend(&JoystickDevices::SendToEngine)) {
    ResetCalibration();
    statusSink = [](const std::string& text) {
        if (Process::outlet->IsStatusLogShown())
            Process::outlet->PostStatusLine(STATUS_KIND_INPUT, text);
    };
}

JoystickDevices::~JoystickDevices() {
    CloseAll();
}

void JoystickDevices::ResetCalibration() {
    std::fill(std::begin(observedMin), std::end(observedMin), CALIBRATION_START_MIN);
    std::fill(std::begin(observedMax), std::end(observedMax), 0);
}

std::vector<std::string> JoystickDevices::GetDeviceNames() {
    std::vector<std::string> names;
    const int count = GameDevice::GetNumberJoysticks(*system);
    for (int position = 0; position < count; ++position) {
        GameDevice probe(*system, position);
        if (probe.IsOk()) names.push_back(probe.GetProductName());
    }
    return names;
}

void JoystickDevices::CloseAll() {
    deviceNames.clear();
    std::vector<std::unique_ptr<JoyDevice>> closing;
    {
        std::lock_guard<std::mutex> hold(devicesLock);
        for (auto& device : devices) device->joystick->ReleaseCapture();
        closing.swap(devices);
    }
    // Closing waits for each polling thread, which may be waiting for the
    // lock to find its device: it finds none and reports nothing more.
    closing.clear();
}

void JoystickDevices::SetDevices(const std::vector<std::string>& names) {
    CloseAll();
    const int count = GameDevice::GetNumberJoysticks(*system);
    std::vector<bool> taken(count, false);
    for (const auto& name : names) {
        for (int position = 0; position < count; ++position) {
            if (taken[position]) continue;
            bool matches = false;
            {
                GameDevice probe(*system, position);
                matches = probe.IsOk() && probe.GetProductName() == name;
            }
            if (!matches) continue;
            taken[position] = true;
            OpenAt(position, name);
            break;
        }
    }
}

void JoystickDevices::OpenAt(int position, const std::string& name) {
    auto device = std::make_unique<JoyDevice>();
    device->joystick = std::make_unique<GameDevice>(*system, position);
    GameDevice& joystick = *device->joystick;
    if (!joystick.IsOk()) return;  // unplugged between the probe and now
    for (int axis = 0; axis < GAME_AXIS_COUNT; ++axis) {
        const bool present = axis == AXIS_X   ? joystick.GetNumberAxes() >= 1
                             : axis == AXIS_Y ? joystick.GetNumberAxes() >= 2
                                              : joystick.HasAxis(axis);
        if (present) {
            device->joyMin[axis] = joystick.GetMin(axis);
            device->joyMax[axis] = joystick.GetMax(axis);
        }
        if (name == DRUM_NAME) device->joyMax[axis] = DRUM_MAX;
        // Where the device stands now is no move: the first report of any
        // axis must not be taken for X.
        device->last[axis] = joystick.GetPosition(axis);
    }
    {
        std::lock_guard<std::mutex> hold(devicesLock);
        devices.push_back(std::move(device));
    }
    deviceNames.push_back(name);
    joystick.SetCapture(this, joystickPollSpeed);
}

void JoystickDevices::Reopen() {
    int minima[GAME_AXIS_COUNT], maxima[GAME_AXIS_COUNT];
    for (int axis = 0; axis < GAME_AXIS_COUNT; ++axis) {
        minima[axis] = GetJoyMin(axis);
        maxima[axis] = GetJoyMax(axis);
    }
    SetDevices(std::vector<std::string>(deviceNames));
    for (int axis = 0; axis < GAME_AXIS_COUNT; ++axis) {
        SetJoyMin(axis, minima[axis]);
        SetJoyMax(axis, maxima[axis]);
    }
}

const GameDevice* JoystickDevices::OpenDevice(int index) const {
    if (index < 0 || index >= OpenCount()) return nullptr;
    return devices[index]->joystick.get();
}

int JoystickDevices::GetJoyMin(int axis) const {
    std::lock_guard<std::mutex> hold(devicesLock);
    return devices.empty() ? 0 : devices.front()->joyMin[axis];
}

int JoystickDevices::GetJoyMax(int axis) const {
    std::lock_guard<std::mutex> hold(devicesLock);
    return devices.empty() ? 0 : devices.front()->joyMax[axis];
}

void JoystickDevices::SetJoyMin(int axis, int value) {
    std::lock_guard<std::mutex> hold(devicesLock);
    for (auto& device : devices) device->joyMin[axis] = value;
}

void JoystickDevices::SetJoyMax(int axis, int value) {
    std::lock_guard<std::mutex> hold(devicesLock);
    for (auto& device : devices) device->joyMax[axis] = value;
}

void JoystickDevices::OnGameDeviceEvent(const GameDeviceEvent& event) {
    JoyProc(event);
}

void JoystickDevices::OnGameDeviceGone(int joystick, const std::string& productName) {
    (void)joystick;
    const std::string text = "Game device \"" + productName + "\" was disconnected";
    postToGui([this, text] {
        if (statusSink) statusSink(text);
    });
}

int JoystickDevices::IndexOf(int joystick) const {
    for (int index = OpenCount() - 1; index >= 0; --index)
        if (devices[index]->joystick->GetJoystickId() == joystick) return index;
    return -1;
}

int JoystickDevices::ChangedAxis(const JoyDevice& device, const GameDeviceEvent& event) const {
    if (event.type == GameDeviceEventType::ZMove)
        return event.axes[AXIS_Z] != device.last[AXIS_Z] ? AXIS_Z : -1;
    for (int axis : {AXIS_X, AXIS_Y, AXIS_R, AXIS_U, AXIS_V})
        if (event.axes[axis] != device.last[axis]) return axis;
    return -1;
}

void JoystickDevices::Calibrate(int axis, int value) {
    // Calibration may have ended while this was on its way.
    if (!calibrating || !calibrationView) return;
    if (value < observedMin[axis]) {
        observedMin[axis] = value;
        calibrationView(axis, false, std::to_string(value));
    }
    if (value > observedMax[axis]) {
        observedMax[axis] = value;
        calibrationView(axis, true, std::to_string(value));
    }
}

void JoystickDevices::JoyProc(const GameDeviceEvent& event) {
    std::unique_lock<std::mutex> hold(devicesLock);
    const int index = IndexOf(event.joystick);
    if (index < 0) return;
    JoyDevice& device = *devices[index];
    const std::string name = device.joystick->GetProductName();
    const unsigned char deviceByte = LowByte(index);
    std::vector<std::vector<unsigned char>> messages;
    switch (event.type) {
        case GameDeviceEventType::ButtonDown:
        case GameDeviceEventType::ButtonUp: {
            const bool down = event.type == GameDeviceEventType::ButtonDown;
            messages.push_back({deviceByte, LowByte(event.buttonChange + 1),
                                static_cast<unsigned char>(down ? BUTTON_DOWN : 0)});
            break;
        }
        case GameDeviceEventType::Move:
        case GameDeviceEventType::ZMove: {
            // The positions as the device reported them with this change: the
            // device may have moved on since, and that move comes as a report
            // of its own.
            const int axis = ChangedAxis(device, event);
            if (axis < 0) return;
            int value = event.axes[axis];
            // The reading itself is what later reports are compared with; a
            // clamped value kept here would make every later move look like
            // a move of this axis.
            device.last[axis] = value;
            // The options dialog shows the extremes: that is the GUI's work.
            if (calibrating) postToGui([this, axis, value] { Calibrate(axis, value); });
            const int low = device.joyMin[axis], high = device.joyMax[axis];
            if (value < low) value = low;
            if (value > high) value = high;
            if (high <= 0) return;
            const unsigned char scaled = LowByte(((value * 100) / high) * 127 / 100);
            messages = AxisMessages(device, index, axis, scaled, name == CONVERTER_NAME);
            break;
        }
    }
    // The engine takes its own lock: the device list's is not held meanwhile.
    hold.unlock();
    for (auto& message : messages) sendSignal(name, message);
}

std::vector<std::vector<unsigned char>> JoystickDevices::AxisMessages(JoyDevice& device, int index,
                                                                      int axis, unsigned char value,
                                                                      bool converter) {
    const unsigned char deviceByte = LowByte(index);
    if (!converter || (axis != AXIS_X && axis != AXIS_Y) ||
        (value != 0 && value != PAD_HIGH && value != PAD_CENTRE))
        return {{deviceByte, AXIS_LETTERS[axis], value}};
    // The converter's direction pad: X low 1, X high 6, Y low 5, Y high 4.
    static const unsigned char buttons[2][2] = {{1, 6}, {5, 4}};
    bool* held = device.held[axis];
    const unsigned char* button = buttons[axis];
    std::vector<std::vector<unsigned char>> messages;
    auto release = [&](int end) {
        if (!held[end]) return;
        held[end] = false;
        messages.push_back({deviceByte, button[end], 0});
    };
    if (value == PAD_CENTRE) {
        release(0);
        release(1);
        // A centred pad with nothing held still tells that the low end is up.
        if (messages.empty()) messages.push_back({deviceByte, button[0], 0});
        return messages;
    }
    // Straight from one end to the other: the end left is released first.
    const int end = value == 0 ? 0 : 1;
    release(1 - end);
    held[end] = true;
    messages.push_back({deviceByte, button[end], BUTTON_DOWN});
    return messages;
}

void JoystickDevices::SendToEngine(const std::string& deviceName,
                                   std::vector<unsigned char>& message) {
    Process::Send(SIGNAL_GAME_DEVICE, deviceName, 0, message);
}
