/*
 * Makes the MIDI layer's client objects: LibraryClient wraps one of the library's input or output
 * objects and forwards each client call to it unchanged, and RtMidiPortFactory picks the MIDI API
 * once, then builds either these wrappers or, on JACK, the layer's own back end.
 */
#include "devices/MidiPortFactory.h"

#include "devices/JackMidiPorts.h"
#include "devices/MidiApiChoice.h"

namespace {

// One of the library's objects behind the layer's client interface.
template <typename Interface, typename Library>
class LibraryClient : public Interface {
public:
    // The library object is built here from the API and client name, so a throw from its
    // constructor leaves NewInput or NewOutput without an object.
    LibraryClient(RtMidi::Api api, const std::string& clientName) : library(api, clientName) {}

    unsigned int PortCount() override { return library.getPortCount(); }
    std::string PortName(unsigned int number) override { return library.getPortName(number); }
    void OpenPort(unsigned int number, const std::string& ownPortName) override {
        library.openPort(number, ownPortName);
    }
    void OpenVirtualPort(const std::string& ownPortName) override {
        library.openVirtualPort(ownPortName);
    }
    void ClosePort() override { library.closePort(); }

protected:
    Library library;
};

class LibraryMidiIn : public LibraryClient<MidiInClient, RtMidiIn> {
public:
    using LibraryClient::LibraryClient;
    void SetCallback(Callback callback, void* userData) override {
        library.setCallback(callback, userData);
    }
    void IgnoreTypes(bool sysex, bool timing, bool activeSensing) override {
        library.ignoreTypes(sysex, timing, activeSensing);
    }
};

class LibraryMidiOut : public LibraryClient<MidiOutClient, RtMidiOut> {
public:
    using LibraryClient::LibraryClient;
    void SendMessage(const unsigned char* bytes, std::size_t size) override {
        library.sendMessage(bytes, size);
    }
    // The library's back ends throw what they cannot send.
    uint64_t Dropped() const override { return 0; }
};

}  // namespace

RtMidi::Api RtMidiPortFactory::Api() {
    // UNSPECIFIED means not yet chosen: the first call asks ChooseMidiApi and later calls reuse
    // the cached choice, so both Api() calls in NewInput or NewOutput see one API.
    if (api == RtMidi::UNSPECIFIED) {
        api = ChooseMidiApi();
    }
    return api;
}

std::unique_ptr<MidiInClient> RtMidiPortFactory::NewInput(const std::string& clientName) {
    if (Api() == RtMidi::UNIX_JACK) return NewJackMidiIn(clientName);
    return std::make_unique<LibraryMidiIn>(Api(), clientName);
}

std::unique_ptr<MidiOutClient> RtMidiPortFactory::NewOutput(const std::string& clientName) {
    if (Api() == RtMidi::UNIX_JACK) return NewJackMidiOut(clientName);
    return std::make_unique<LibraryMidiOut>(Api(), clientName);
}
