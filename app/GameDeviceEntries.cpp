#include "app/GameDeviceEntries.h"

#include "devices/Joystick.h"
#include "storage/MainDataFile.h"

void GameDeviceEntries::Collect(MainDataRecord& r) const {
    r.gameDevices = devices.GetOpenNames();
    r.joystickPollSpeed = devices.joystickPollSpeed;
    // Without an opened device there are no limits of its own: the ones
    // read stay, so nothing is lost while a device is unplugged.
    if (devices.OpenCount() == 0) return;
    for (int axis = AXIS_X; axis < GAME_AXIS_COUNT; ++axis)
        r.joyMax[static_cast<size_t>(axis)] = devices.GetJoyMax(axis);
}

void GameDeviceEntries::Apply(const MainDataRecord& r, DataFileStep step) {
    if (step == DataFileStep::DevicesOpened) {
        // Each device polls at the period it gets when it opens.
        devices.joystickPollSpeed = r.joystickPollSpeed;
        devices.SetDevices(r.gameDevices);
    } else if (step == DataFileStep::OptionsRead) {
        devices.joystickPollSpeed = r.joystickPollSpeed;
        // A limit of 0 was written while no device was open: the device's
        // own limit stays.
        for (int axis = AXIS_X; axis < GAME_AXIS_COUNT; ++axis) {
            const int limit = r.joyMax[static_cast<size_t>(axis)];
            if (limit > 0) devices.SetJoyMax(axis, limit);
        }
    }
}
