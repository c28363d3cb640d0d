#include "devices/MidiApiChoice.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <strings.h>

RtMidi::Api MidiApiFromName(const char* value) {
    if (value == nullptr) {
        return RtMidi::UNSPECIFIED;
    }
    if (strcasecmp(value, "alsa") == 0) {
        return RtMidi::LINUX_ALSA;
    }
    if (strcasecmp(value, "jack") == 0) {
        return RtMidi::UNIX_JACK;
    }
    return RtMidi::UNSPECIFIED;
}

RtMidi::Api ChooseMidiApi() {
    const char* value = std::getenv("KORVADIN_MIDI_API");
    RtMidi::Api chosen = MidiApiFromName(value);
    if (chosen != RtMidi::UNSPECIFIED) {
        return chosen;
    }
    if (value != nullptr && *value != '\0') {
        std::cerr << "KORVADIN_MIDI_API=" << value
                  << " is neither alsa nor jack; choosing by itself\n";
    }
    // The library's own default would pick ALSA even where its sequencer
    // cannot be opened (no /dev/snd/seq), so try it first and fall back.
    try {
        RtMidiIn probe(RtMidi::LINUX_ALSA, "RtMidi Input Client");
        return RtMidi::LINUX_ALSA;
    } catch (const std::exception&) {
        return RtMidi::UNIX_JACK;
    }
}
