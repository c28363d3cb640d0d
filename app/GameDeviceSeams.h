#pragma once
// The main data file's game-device entries, served by the game-device
// window: the chosen devices, the polling period and the upper axis limits.

struct ShellSeams;

// Fills the game-device entries of `seams`.
void AddGameDeviceSeams(ShellSeams& seams);
