#pragma once
// The hidden game-device window: it is never shown and exists only to take
// onto the GUI thread what the game devices have for the user (calibration
// extremes, a device that went away); their hits go to the engine from the
// devices' own polling threads. The main panel builds one at start-up.

#include "devices/JoystickDevices.h"

#include <wx/window.h>

class Joystick : public wxWindow, public JoystickDevices {
public:
    // system: where the devices come from (the Linux joystick devices when null).
    explicit Joystick(wxWindow* parent, std::unique_ptr<GameDeviceSystem> system = nullptr);
    ~Joystick() override;
};
