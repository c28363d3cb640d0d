#include "engine/Process.h"

// Placeholder: filled in with the output modes.
void Process::ApplyAlternatingOutput() {}

// Placeholder: filled in with the output modes.
void Process::ApplyCCControlledOutput() {}

// Placeholder: filled in with the output modes.
void Process::ApplyVelocityControlledOutput() {}

// Placeholder: filled in with the output modes.
void Process::ApplyZoneControlledOutput(int position) { (void)position; }

// Placeholder: filled in with the output modes.
void Process::StartSequenceOutput() {}
