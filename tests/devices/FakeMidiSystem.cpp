/*
 * In-memory MIDI inputs and outputs that stand in for the real library in tests. FakePortFactory
 * creates each client around one shared FakeMidiSystem, and each client copies that system's
 * source or destination list when it is made. The system's name sets make opening, reading a name,
 * sending or creating throw RtMidiError. Outputs record what they send in the system under
 * sentLock, keyed by the name they have open. Inputs add themselves to the system's inputs list
 * for their lifetime, and FakeMidiSystem::Deliver reaches them there under inputsLock.
 */
#include "FakeMidiSystem.h"

#include <algorithm>

// The part common to both directions: listing and opening by number.
template <typename Interface>
class FakeClient : public Interface {
public:
    FakeClient(std::shared_ptr<FakeMidiSystem> system, const std::vector<std::string>& ports)
        : system(std::move(system)), ports(ports) {}
    void OpenPort(unsigned int portNumber, const std::string&) override {
        // at() throws std::out_of_range for a number past the copied list, not RtMidiError.
        const std::string& name = ports.at(portNumber);
        // The check goes by name, so a failing name fails at whatever index it sits.
        if (system->failingOpens.count(name)) {
            throw RtMidiError("fake: cannot open " + name, RtMidiError::DRIVER_ERROR);
        }
        SetOpenedName(name);
    }
    // Virtual ports never fail and may use a name that is not in the list.
    void OpenVirtualPort(const std::string& portName) override { SetOpenedName(portName); }
    // After closing, Deliver no longer matches this input to any named port.
    void ClosePort() override { SetOpenedName(""); }
    // Counts the copied list, so ports added to the system after this object was made never
    // appear.
    unsigned int PortCount() override { return static_cast<unsigned int>(ports.size()); }
    std::string PortName(unsigned int portNumber) override {
        const std::string& name = ports.at(portNumber);
        if (system->unreadable.count(name)) {
            throw RtMidiError("fake: cannot read a port name", RtMidiError::DRIVER_ERROR);
        }
        return name;
    }

    std::shared_ptr<FakeMidiSystem> system;
    std::vector<std::string> ports;  // as the system had them when the object was made
    std::string openedName;

protected:
    // Deliver reads the name on another thread, under the inputs' lock.
    void SetOpenedName(const std::string& name) {
        std::lock_guard<std::mutex> lock(system->inputsLock);
        openedName = name;
    }
};

class FakeMidiOut : public FakeClient<MidiOutClient> {
public:
    using FakeClient::FakeClient;
    void SendMessage(const unsigned char* message, size_t size) override {
        // The check uses the name open now, so a port added to failingSends after opening fails
        // from its next send on.
        if (system->failingSends.count(openedName)) {
            throw RtMidiError("fake: send failed", RtMidiError::DRIVER_ERROR);
        }
        system->Record(openedName, message, size);
    }
    uint64_t Dropped() const override { return 0; }  // a failing send throws instead
};

class FakeMidiIn : public FakeClient<MidiInClient> {
public:
    FakeMidiIn(std::shared_ptr<FakeMidiSystem> system, const std::vector<std::string>& ports)
        : FakeClient(system, ports) {
        // The system parameter shadows the member. The base received a copy of it rather than a
        // move, so it still holds the pointer.
        std::lock_guard<std::mutex> lock(system->inputsLock);
        system->inputs.push_back(this);
    }
    ~FakeMidiIn() override {
        std::lock_guard<std::mutex> lock(system->inputsLock);
        // The constructor always registers this object, so find() here always finds it.
        system->inputs.erase(std::find(system->inputs.begin(), system->inputs.end(), this));
    }
    void SetCallback(Callback callback, void* userData) override {
        // Setting both values under one lock means Deliver never pairs a callback with the data
        // from a different call.
        std::lock_guard<std::mutex> lock(system->inputsLock);
        userCallback = callback;
        callbackData = userData;
    }
    void IgnoreTypes(bool, bool, bool) override {}
    // Under the inputs' lock.
    void Deliver(std::vector<unsigned char>& message) {
        if (userCallback != nullptr) {
            // The timestamp is always 0.0. Every input on the port receives the same vector, so a
            // change one callback makes is seen by the next.
            userCallback(0.0, &message, callbackData);
        }
    }

private:
    Callback userCallback = nullptr;
    void* callbackData = nullptr;
};

void FakeMidiSystem::Record(const std::string& port, const unsigned char* message,
                            std::size_t size) {
    std::lock_guard<std::mutex> lock(sentLock);
    // operator[] creates an empty record the first time a port sends.
    SentRecord& record = sent[port];
    ++record.count;
    // The count always grows, but only the first KEPT_PER_PORT messages are copied: after 1500
    // sends the count is 1500 and 1000 messages are kept.
    if (record.kept.size() < KEPT_PER_PORT) {
        record.kept.emplace_back(message, message + size);
    }
}

std::vector<std::vector<unsigned char>> FakeMidiSystem::SentTo(const std::string& port) {
    std::lock_guard<std::mutex> lock(sentLock);
    auto found = sent.find(port);
    // Returns a copy, so the caller reads it without holding the lock. A port that never sent
    // gives an empty list.
    return found == sent.end() ? std::vector<std::vector<unsigned char>>{} : found->second.kept;
}

std::size_t FakeMidiSystem::SentCount(const std::string& port) {
    std::lock_guard<std::mutex> lock(sentLock);
    auto found = sent.find(port);
    return found == sent.end() ? 0 : found->second.count;
}

std::size_t FakeMidiSystem::SentTotal() {
    std::lock_guard<std::mutex> lock(sentLock);
    std::size_t total = 0;
    for (const auto& entry : sent) {
        // Sums counts, not kept messages, so sends past the cap are included.
        total += entry.second.count;
    }
    return total;
}

void FakeMidiSystem::Deliver(const std::string& port, std::vector<unsigned char> message) {
    // Callbacks run while this lock is held. A callback that creates, destroys or reopens a fake
    // input, or sets its callback, would block on the same std::mutex.
    std::lock_guard<std::mutex> lock(inputsLock);
    for (FakeMidiIn* input : inputs) {
        if (input->openedName == port) {
            input->Deliver(message);
        }
    }
}

FakePortFactory::FakePortFactory(std::shared_ptr<FakeMidiSystem> fakeSystem)
    : system(std::move(fakeSystem)) {}

// The client name is ignored. When failCreate is set, both NewInput and NewOutput throw
// createError.
std::unique_ptr<MidiInClient> FakePortFactory::NewInput(const std::string&) {
    if (system->failCreate) {
        throw RtMidiError(system->createError, RtMidiError::DRIVER_ERROR);
    }
    return std::make_unique<FakeMidiIn>(system, system->sources);
}

std::unique_ptr<MidiOutClient> FakePortFactory::NewOutput(const std::string&) {
    if (system->failCreate) {
        throw RtMidiError(system->createError, RtMidiError::DRIVER_ERROR);
    }
    return std::make_unique<FakeMidiOut>(system, system->destinations);
}
