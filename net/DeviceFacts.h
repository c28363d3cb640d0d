#pragma once
// Fills the system report's facts from the live objects: the audio, MIDI and
// game-device layers (devices present are listed afresh) and the live track
// store. The caller adds what belongs to the main panel.

#include "net/SystemReport.h"

class AudioDevices;
class JoystickDevices;
class MidiDevices;
class TrackStore;

// Any of the objects may be null; its facts stay empty.
void GatherDeviceFacts(AudioDevices* audio, MidiDevices* midi, const TrackStore* store,
                       SystemFacts& facts);

// The game devices present and opened, the polling period and the axis limits
// of the first opened device (0 when none is open). Null: left empty.
void GatherGameDeviceFacts(JoystickDevices* devices, SystemFacts& facts);
