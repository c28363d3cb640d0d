#pragma once
// The hidden game-device window: it is never shown and exists only to take
// onto the GUI thread what the game devices have for the user (calibration
// extremes, a device that went away); their hits go to the engine from the
// devices' own polling threads. The program builds one at start-up.

#include "devices/JoystickDevices.h"
#include "storage/DataFilePart.h"

#include <wx/window.h>

class Joystick : public wxWindow, public JoystickDevices, public DataFilePart {
public:
    // system: where the devices come from (the Linux joystick devices when null).
    explicit Joystick(wxWindow* parent, std::unique_ptr<GameDeviceSystem> system = nullptr);
    ~Joystick() override;

    // Its entries in the main data file: the chosen devices, the polling
    // period and the upper axis limits. The limits are written only from an
    // opened device; with none open the limits that were read stay.
    void Collect(MainDataRecord& record) const override;
    // Opens the devices with the other devices; sets the polling period and
    // the limits with the options.
    void Apply(const MainDataRecord& record, DataFileStep step) override;
};
