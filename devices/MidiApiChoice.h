#pragma once
// Which MIDI system the layer talks to: the ALSA sequencer where it opens,
// else JACK. KORVADIN_MIDI_API ("alsa" or "jack") overrides the choice.

#include <rtmidi/RtMidi.h>

// The API a value of KORVADIN_MIDI_API names; UNSPECIFIED for none or an
// unknown value (the automatic choice then applies).
RtMidi::Api MidiApiFromName(const char* value);

// The override when set, else ALSA when a sequencer client can be created,
// else JACK.
RtMidi::Api ChooseMidiApi();
