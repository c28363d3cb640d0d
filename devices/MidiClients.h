#pragma once
// What the MIDI layer asks of the MIDI system: one client object per input
// or output, which lists the ports of the other side and opens at most one
// port of its own. Behind it: the library's objects (the ALSA sequencer),
// the layer's own JACK back end (JackMidiPorts.h), and in tests a MIDI
// system in memory.
// Failures throw RtMidiError carrying the text the user is shown.

#include <rtmidi/RtMidi.h>

#include <cstddef>
#include <cstdint>
#include <string>

class MidiClient {
public:
    virtual ~MidiClient() = default;

    // The ports of the other side: sources for an input, destinations for
    // an output.
    virtual unsigned int PortCount() = 0;
    virtual std::string PortName(unsigned int number) = 0;
    // Opens a port of ours named `ownPortName`, connected to port `number`.
    virtual void OpenPort(unsigned int number, const std::string& ownPortName) = 0;
    // Opens a port of ours for others to connect to.
    virtual void OpenVirtualPort(const std::string& ownPortName) = 0;
    virtual void ClosePort() = 0;
};

class MidiInClient : public MidiClient {
public:
    // The library's callback shape: its objects take the callback as it is.
    using Callback = RtMidiIn::RtMidiCallback;

    // Before the port opens; the callback stays for the object's life and is
    // called on the MIDI system's thread.
    virtual void SetCallback(Callback callback, void* userData) = 0;
    // Which kinds of message never reach the callback.
    virtual void IgnoreTypes(bool sysex, bool timing, bool activeSensing) = 0;
};

class MidiOutClient : public MidiClient {
public:
    // Never waits for the MIDI system. A back end either throws when it
    // cannot take the message or drops it and counts it in Dropped.
    virtual void SendMessage(const unsigned char* bytes, std::size_t size) = 0;
    // Messages dropped without a throw since the object was made.
    virtual uint64_t Dropped() const = 0;
};
