#include "engine/Process.h"

// Placeholder: filled in with multi-zone resolution.
void Process::OnIdle() {}

// Placeholder: filled in with multi-zone resolution.
void Process::CollectZoneVelocity(int velocity) { (void)velocity; }

// Placeholder: filled in with multi-zone resolution.
void Process::ResolveMultiZone(int track) { (void)track; }

// Placeholder: filled in with multi-zone resolution.
void Process::RecordHitHistory(int position) { (void)position; }

// Placeholder: filled in with multi-zone resolution.
void Process::SendPositionCC(int position) { (void)position; }
