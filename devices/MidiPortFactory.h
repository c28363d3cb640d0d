#pragma once
// How the MIDI layer makes its library objects. The program uses the real
// library on the chosen API; tests put in objects that fail on purpose.
// Either call may throw, as the library's constructors do.

#include <memory>
#include <string>

#include <rtmidi/RtMidi.h>

class MidiPortFactory {
public:
    virtual ~MidiPortFactory() = default;
    virtual std::unique_ptr<RtMidiIn> NewInput(const std::string& clientName) = 0;
    virtual std::unique_ptr<RtMidiOut> NewOutput(const std::string& clientName) = 0;
};

// The library's objects on the API of ChooseMidiApi, decided on first use;
// on JACK, objects on the layer's own JACK back end (JackMidiPorts.h).
class RtMidiPortFactory : public MidiPortFactory {
public:
    std::unique_ptr<RtMidiIn> NewInput(const std::string& clientName) override;
    std::unique_ptr<RtMidiOut> NewOutput(const std::string& clientName) override;

private:
    RtMidi::Api Api();

    RtMidi::Api api = RtMidi::UNSPECIFIED;
};
