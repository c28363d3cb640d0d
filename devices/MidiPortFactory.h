#pragma once
// How the MIDI layer makes its client objects. The program uses the MIDI
// system ChooseMidiApi picks; tests put in objects that fail on purpose.
// Either call may throw, as the library's constructors do.

#include "devices/MidiClients.h"

#include <memory>
#include <string>

class MidiPortFactory {
public:
    virtual ~MidiPortFactory() = default;
    virtual std::unique_ptr<MidiInClient> NewInput(const std::string& clientName) = 0;
    virtual std::unique_ptr<MidiOutClient> NewOutput(const std::string& clientName) = 0;
};

// On the API of ChooseMidiApi, decided on first use: on ALSA the library's
// objects, on JACK the layer's own back end (JackMidiPorts.h), which never
// makes one of the library's objects.
class RtMidiPortFactory : public MidiPortFactory {
public:
    std::unique_ptr<MidiInClient> NewInput(const std::string& clientName) override;
    std::unique_ptr<MidiOutClient> NewOutput(const std::string& clientName) override;

private:
    RtMidi::Api Api();

    RtMidi::Api api = RtMidi::UNSPECIFIED;
};
