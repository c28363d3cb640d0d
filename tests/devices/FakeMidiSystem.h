#pragma once
// A MIDI system in memory for the layer's unit tests: ports by name, and
// switches that make the client objects fail the way the real library does
// (throwing RtMidiError).

#include "devices/MidiPortFactory.h"

#include <cstddef>
#include <map>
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
    // virtual port): every message is counted, the first KEPT_PER_PORT are
    // kept. A sender that never pauses then costs neither memory nor the
    // time of copying all it sent whenever a test looks.
    static constexpr std::size_t KEPT_PER_PORT = 1000;
    std::vector<std::vector<unsigned char>> SentTo(const std::string& port);
    std::size_t SentCount(const std::string& port);
    std::size_t SentTotal();
    void Record(const std::string& port, const unsigned char* message, std::size_t size);
    struct SentRecord {
        std::size_t count = 0;
        std::vector<std::vector<unsigned char>> kept;
    };
    std::mutex sentLock;
    std::map<std::string, SentRecord> sent;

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
