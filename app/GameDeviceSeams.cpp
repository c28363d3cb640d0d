#include "app/GameDeviceSeams.h"

#include "app/MainPanel.h"
#include "app/ShellSeams.h"
#include "devices/Joystick.h"
#include "storage/MainDataFile.h"

namespace {

// The main panel's game-device window, or null when the program runs
// without one.
Joystick* GameDevicesOf(MainPanel& panel) {
    return dynamic_cast<Joystick*>(panel.joystick);
}

}  // namespace

void AddGameDeviceSeams(ShellSeams& seams) {
    seams.collectGameDevices = [](MainPanel& panel, MainDataRecord& r) {
        Joystick* devices = GameDevicesOf(panel);
        if (!devices) return;
        r.gameDevices = devices->GetOpenNames();
        r.joystickPollSpeed = devices->joystickPollSpeed;
        // Without an opened device there are no limits of its own: the ones
        // read stay, so nothing is lost while a device is unplugged.
        if (devices->OpenCount() == 0) return;
        for (int axis = AXIS_X; axis < GAME_AXIS_COUNT; ++axis)
            r.joyMax[static_cast<size_t>(axis)] = devices->GetJoyMax(axis);
    };
    seams.openGameDevices = [](MainPanel& panel, const MainDataRecord& r) {
        Joystick* devices = GameDevicesOf(panel);
        if (!devices) return;
        // Each device polls at the period it gets when it opens.
        devices->joystickPollSpeed = r.joystickPollSpeed;
        devices->SetDevices(r.gameDevices);
    };
    seams.applyGameDeviceSettings = [](MainPanel& panel, const MainDataRecord& r) {
        Joystick* devices = GameDevicesOf(panel);
        if (!devices) return;
        devices->joystickPollSpeed = r.joystickPollSpeed;
        // A limit of 0 was written while no device was open: the device's
        // own limit stays.
        for (int axis = AXIS_X; axis < GAME_AXIS_COUNT; ++axis) {
            const int limit = r.joyMax[static_cast<size_t>(axis)];
            if (limit > 0) devices->SetJoyMax(axis, limit);
        }
    };
}
