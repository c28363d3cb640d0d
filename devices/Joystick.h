#pragma once
// The hidden game-device window: it is never shown and exists only to take
// the game devices' reports onto the GUI thread, where the game-device layer
// turns them into engine signals. The main panel builds one at start-up.

#include "devices/JoystickDevices.h"

#include <wx/window.h>

class Joystick : public wxWindow, public JoystickDevices {
public:
    // system: where the devices come from (the Linux joystick devices when null).
    explicit Joystick(wxWindow* parent, std::unique_ptr<GameDeviceSystem> system = nullptr);
    ~Joystick() override;

protected:
    void PostToGui(std::function<void()> call) override;
};
