#include "devices/Joystick.h"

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
