#pragma once
// A MIDI system in memory for the layer's unit tests: ports by name, and
// switches that make the client objects fail the way the real library does
// (throwing RtMidiError).

#include "devices/MidiPortFactory.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class FakeMidiIn;

struct FakeMidiSystem {
    std::vector<std::string> sources;       // what input objects list
    std::vector<std::string> destinations;  // what output objects list
    std::set<std::string> unreadable;       // names whose read throws
    std::set<std::string> failingOpens;     // ports whose open throws
    std::set<std::string> failingSends;     // opened ports whose send throws
    bool failCreate = false;                // every constructor throws
    std::string createError =
        "MidiInAlsa::initialize: error creating ALSA sequencer client object.";

    // What each opened output port got, by port name ("Korvadin" for the
    // virtual port).
    std::mutex sentLock;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> sent;
    std::vector<std::vector<unsigned char>> SentTo(const std::string& port);

    // Input objects alive, with the callback each has installed.
    std::mutex inputsLock;
    std::vector<FakeMidiIn*> inputs;
    // Delivers a message on every input object opened on `port`, as the
    // MIDI system's thread would.
    void Deliver(const std::string& port, std::vector<unsigned char> message);
};

class FakePortFactory : public MidiPortFactory {
public:
    explicit FakePortFactory(std::shared_ptr<FakeMidiSystem> fakeSystem);
    std::unique_ptr<MidiInClient> NewInput(const std::string& clientName) override;
    std::unique_ptr<MidiOutClient> NewOutput(const std::string& clientName) override;

private:
    std::shared_ptr<FakeMidiSystem> system;
};
