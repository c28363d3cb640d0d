#include "devices/MidiPortFactory.h"

#include "devices/JackMidiPorts.h"
#include "devices/MidiApiChoice.h"

RtMidi::Api RtMidiPortFactory::Api() {
    if (api == RtMidi::UNSPECIFIED) {
        api = ChooseMidiApi();
    }
    return api;
}

std::unique_ptr<RtMidiIn> RtMidiPortFactory::NewInput(const std::string& clientName) {
    if (Api() == RtMidi::UNIX_JACK) return std::make_unique<JackRtMidiIn>(clientName);
    return std::make_unique<RtMidiIn>(Api(), clientName);
}

std::unique_ptr<RtMidiOut> RtMidiPortFactory::NewOutput(const std::string& clientName) {
    if (Api() == RtMidi::UNIX_JACK) return std::make_unique<JackRtMidiOut>(clientName);
    return std::make_unique<RtMidiOut>(Api(), clientName);
}
