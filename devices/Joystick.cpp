#include "devices/Joystick.h"

#include "storage/MainDataFile.h"

namespace {

std::unique_ptr<GameDeviceSystem> SystemOrLinux(std::unique_ptr<GameDeviceSystem> system) {
    if (system) return system;
    return std::make_unique<LinuxGameDeviceSystem>();
}

}  // namespace

Joystick::Joystick(wxWindow* parent, std::unique_ptr<GameDeviceSystem> system)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(0, 0), 0, "joystick"),
      JoystickDevices(SystemOrLinux(std::move(system)),
                      [this](std::function<void()> call) { CallAfter(std::move(call)); }) {
    Hide();
}

Joystick::~Joystick() {
    // Stop the polling threads before the window's queue goes away; the
    // main panel closes them earlier still, before the engine's outputs go.
    CloseAll();
}

void Joystick::Collect(MainDataRecord& r) const {
    r.gameDevices = GetOpenNames();
    r.joystickPollSpeed = joystickPollSpeed;
    // Without an opened device there are no limits of its own: the ones
    // read stay, so nothing is lost while a device is unplugged.
    if (OpenCount() == 0) return;
    for (int axis = AXIS_X; axis < GAME_AXIS_COUNT; ++axis)
        r.joyMax[static_cast<size_t>(axis)] = GetJoyMax(axis);
}

void Joystick::Apply(const MainDataRecord& r, DataFileStep step) {
    if (step == DataFileStep::DevicesOpened) {
        // Each device polls at the period it gets when it opens.
        joystickPollSpeed = r.joystickPollSpeed;
        SetDevices(r.gameDevices);
    } else if (step == DataFileStep::OptionsRead) {
        joystickPollSpeed = r.joystickPollSpeed;
        // A limit of 0 was written while no device was open: the device's
        // own limit stays.
        for (int axis = AXIS_X; axis < GAME_AXIS_COUNT; ++axis) {
            const int limit = r.joyMax[static_cast<size_t>(axis)];
            if (limit > 0) SetJoyMax(axis, limit);
        }
    }
}
