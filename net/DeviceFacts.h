#pragma once
// Fills the system report's facts from the live objects: the audio and MIDI
// layers (devices present are listed afresh) and the live track store. The
// caller adds what belongs to the main panel and the game devices.

#include "net/SystemReport.h"

class AudioDevices;
class MidiDevices;
class TrackStore;

// Any of the objects may be null; its facts stay empty.
void GatherDeviceFacts(AudioDevices* audio, MidiDevices* midi, const TrackStore* store,
                       SystemFacts& facts);
