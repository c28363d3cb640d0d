#include "engine/Process.h"

// Placeholder: filled in with the controller chain.
void Process::ControllerFromMidi(int value) { (void)value; }

// Placeholder: filled in with the controller chain.
void Process::ControllerFromWheel(bool up) { (void)up; }

// Placeholder: filled in with the controller chain.
void Process::ControllerFromSwitch(bool pressed) { (void)pressed; }

// Placeholder: filled in with the controller chain.
void Process::ControllerFromAxis(int value) { (void)value; }

// Placeholder: filled in with the controller chain.
void Process::ClampCCValue() {}

// Placeholder: filled in with the controller chain.
void Process::DetectPedalEvent() {}
