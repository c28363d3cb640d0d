#include "FakeMidiSystem.h"

#include <jack/jack.h>

#include <algorithm>

// The part common to both directions: listing and opening by number.
template <typename Base>
class FakeApi : public Base {
public:
    template <typename... BaseArgs>
    FakeApi(std::shared_ptr<FakeMidiSystem> system, const std::vector<std::string>& ports,
            BaseArgs... baseArgs)
        : Base(baseArgs...), system(std::move(system)), ports(ports) {}
    RtMidi::Api getCurrentApi() override { return RtMidi::RTMIDI_DUMMY; }
    void openPort(unsigned int portNumber, const std::string&) override {
        const std::string& name = ports.at(portNumber);
        if (system->failingOpens.count(name)) {
            throw RtMidiError("fake: cannot open " + name, RtMidiError::DRIVER_ERROR);
        }
        SetOpenedName(name);
        this->connected_ = true;
    }
    void openVirtualPort(const std::string& portName) override { SetOpenedName(portName); }
    void closePort() override {
        SetOpenedName("");
        this->connected_ = false;
    }
    void setClientName(const std::string&) override {}
    void setPortName(const std::string&) override {}
    unsigned int getPortCount() override { return static_cast<unsigned int>(ports.size()); }
    std::string getPortName(unsigned int portNumber) override {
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
    void initialize(const std::string&) override {}
    // Deliver reads the name on another thread, under the inputs' lock.
    void SetOpenedName(const std::string& name) {
        std::lock_guard<std::mutex> lock(system->inputsLock);
        openedName = name;
    }
};

class FakeOutputApi : public FakeApi<MidiOutApi> {
public:
    using FakeApi::FakeApi;
    void sendMessage(const unsigned char* message, size_t size) override {
        if (system->failingSends.count(openedName)) {
            throw RtMidiError("fake: send failed", RtMidiError::DRIVER_ERROR);
        }
        std::lock_guard<std::mutex> lock(system->sentLock);
        system->sent.emplace_back(openedName, std::vector<unsigned char>(message, message + size));
    }
};

// The library's objects with their back end swapped for the fake one. The
// base constructor makes a JACK object first (it never throws without a
// server); the fake then takes its place.
class FakeRtMidiOut : public RtMidiOut {
public:
    explicit FakeRtMidiOut(std::shared_ptr<FakeMidiSystem> system) : RtMidiOut(RtMidi::UNIX_JACK) {
        delete rtapi_;
        rtapi_ = new FakeOutputApi(system, system->destinations);
    }
};

class FakeInputApi : public FakeApi<MidiInApi> {
public:
    FakeInputApi(std::shared_ptr<FakeMidiSystem> system, const std::vector<std::string>& ports)
        : FakeApi(system, ports, 100u) {
        std::lock_guard<std::mutex> lock(system->inputsLock);
        system->inputs.push_back(this);
    }
    ~FakeInputApi() override {
        std::lock_guard<std::mutex> lock(system->inputsLock);
        system->inputs.erase(std::find(system->inputs.begin(), system->inputs.end(), this));
    }
    void Deliver(std::vector<unsigned char>& message) {
        if (inputData_.usingCallback && inputData_.userCallback != nullptr) {
            inputData_.userCallback(0.0, &message, inputData_.userData);
        }
    }
};

class FakeRtMidiIn : public RtMidiIn {
public:
    explicit FakeRtMidiIn(std::shared_ptr<FakeMidiSystem> system) : RtMidiIn(RtMidi::UNIX_JACK) {
        delete rtapi_;
        rtapi_ = new FakeInputApi(system, system->sources);
    }
};

std::vector<std::vector<unsigned char>> FakeMidiSystem::SentTo(const std::string& port) {
    std::lock_guard<std::mutex> lock(sentLock);
    std::vector<std::vector<unsigned char>> messages;
    for (const auto& entry : sent) {
        if (entry.first == port) {
            messages.push_back(entry.second);
        }
    }
    return messages;
}

void FakeMidiSystem::Deliver(const std::string& port, std::vector<unsigned char> message) {
    std::lock_guard<std::mutex> lock(inputsLock);
    for (FakeInputApi* input : inputs) {
        if (input->openedName == port) {
            input->Deliver(message);
        }
    }
}

FakePortFactory::FakePortFactory(std::shared_ptr<FakeMidiSystem> fakeSystem)
    : system(std::move(fakeSystem)) {
    // The JACK objects under the fakes find no server; that is expected here.
    jack_set_error_function([](const char*) {});
    jack_set_info_function([](const char*) {});
}

std::unique_ptr<RtMidiIn> FakePortFactory::NewInput(const std::string&) {
    if (system->failCreate) {
        throw RtMidiError(system->createError, RtMidiError::DRIVER_ERROR);
    }
    return std::make_unique<FakeRtMidiIn>(system);
}

std::unique_ptr<RtMidiOut> FakePortFactory::NewOutput(const std::string&) {
    if (system->failCreate) {
        throw RtMidiError(system->createError, RtMidiError::DRIVER_ERROR);
    }
    return std::make_unique<FakeRtMidiOut>(system);
}
