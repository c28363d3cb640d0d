#pragma once
// The main data file's game-device entries: the chosen devices, the polling
// period and the upper axis limits.

#include "app/DataFilePart.h"

class Joystick;

class GameDeviceEntries : public DataFilePart {
public:
    explicit GameDeviceEntries(Joystick& gameDevices) : devices(gameDevices) {}
    // Fills the limits only from an opened device; with none open the limits
    // that were read stay.
    void Collect(MainDataRecord& r) const override;
    // Opens the devices with the other devices; sets the polling period and
    // the limits with the options.
    void Apply(const MainDataRecord& r, DataFileStep step) override;

private:
    Joystick& devices;
};
