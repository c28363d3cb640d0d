#pragma once
// The program's MIDI layer: lists the system's MIDI ports, opens the ones the
// user chose by name, forwards every message of an opened input to the engine
// and sends every produced message to all opened outputs.
//
// Listing and opening are asked for on the GUI thread; Send runs on
// whichever thread runs the engine, and on GUI timers. Whatever asks the
// MIDI system's server (listing, opening, closing ports) runs on a thread of
// its own that the GUI thread waits for a bounded time: a stopped or hung
// server never answers, and the window that asked must still answer its
// user and close. Such a call works on ports of its own and hands them to
// the layer only when it ended in time; one that overruns goes on alone with
// them, and until it ends every further call says at once that the server
// does not answer. The output list is guarded by
// outputLock; no call that waits for the MIDI system is made while
// it is held (the system may be waiting for a callback that needs it).

#include "devices/MidiInPort.h"
#include "devices/MidiPortFactory.h"
#include "devices/ServerWait.h"
#include "engine/MidiOutput.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include "devices/StoredSelection.h"

#include <string>
#include <vector>

class TrackStore;
class MessageService;

// One output slot: the client object (null when it could not be made),
// whether its port opened, and the messages it could not take.
struct MidiOutSlot {
    std::unique_ptr<MidiOutClient> client;
    std::atomic<bool> opened{false};
    std::string name;                      // the port name it was opened by
    std::atomic<uint64_t> dropped{0};      // messages lost on this output
    std::atomic<bool> dropNoticed{false};  // the one notice of its losses went out
    ~MidiOutSlot();
};

class MidiDevices : public MidiOutput {
public:
    // Tells once per opened output that it loses messages (it cannot keep up
    // or its server is gone). Called on the sending thread, maybe under the
    // engine lock: it must only post the text, never wait.
    using DropNotice = std::function<void(const std::string& text)>;

    // The program's own name: an input port of exactly this name is never
    // listed, and an output of this name is opened as a virtual port.
    static const char* const PROGRAM_PORT_NAME;
    // What the layer says when a call to the server did not end in time.
    static const char* const NO_ANSWER;

    explicit MidiDevices(TrackStore* store, std::unique_ptr<MidiPortFactory> factory = nullptr);
    ~MidiDevices() override;
    MidiDevices(const MidiDevices&) = delete;
    MidiDevices& operator=(const MidiDevices&) = delete;

    std::vector<std::string> GetInputDeviceNames();
    std::vector<std::string> GetOutputDeviceNames();
    // Whether the server answered the last listing of each direction: an
    // empty list it did not answer says nothing of its ports.
    bool PortsListed() const { return inputsListed && outputsListed; }
    void OpenInput(const std::string& name, unsigned int slot);
    void OpenOutput(const std::string& name, unsigned int slot);
    void SetInputs(const std::vector<std::string>& names);
    void SetOutputs(const std::vector<std::string>& names);
    void StartInputs();
    void StopInputs();
    void Send(std::vector<unsigned char>& message) override;

    // The input callback; user data is the MidiInPort.
    static void MidiInputCallback(double timeStamp, std::vector<unsigned char>* message,
                                  void* userData);

    // Where a port that cannot be listed or opened is reported, on the GUI
    // thread; nullptr: on the error stream.
    void SetMessages(MessageService* service) { messages = service; }
    // Before any output opens.
    void SetDropNotice(DropNotice notice);
    // Messages lost on the output in `slot` so far.
    uint64_t DroppedOn(unsigned int slot);
    bool IsOutputOpen(unsigned int slot);
    // How long the GUI thread waits for one call to the server (the same
    // bound as the program's wait for its devices at the end; tests shorten
    // it).
    void SetServerWait(std::chrono::milliseconds limit) { server.SetLimit(limit); }
    // Calls to the server that overran their wait and have not ended yet.
    int CallsStillWaiting() const { return server.StillRunning(); }
    // The system names of the ports this layer has opened itself: they are
    // never offered nor opened, so thru cannot feed back into the program.
    bool IsOwnPort(const std::string& name) const;

    static std::atomic<bool> inputEnabled;
    // Input callbacks from before their check of the flags to their return,
    // counted by the generation they entered in. StopInputs starts a new
    // generation and waits only for the callbacks of the one before: those
    // may have seen the inputs still on. Callbacks that enter afterwards see
    // them off and count in the new generation, so however fast a MIDI
    // thread delivers, the wait ends once the earlier ones have left.
    static std::atomic<unsigned> inputGeneration;
    static std::atomic<int> callbacksInside[2];

    TrackStore* trackStore;
    std::vector<std::unique_ptr<MidiInPort>> inputs;
    std::vector<std::unique_ptr<MidiOutSlot>> outputs;  // guarded by outputLock
    std::vector<std::string> inputNames;
    std::vector<std::string> outputNames;
    // The selections the data file keeps (see StoredSelection).
    const std::vector<std::string>& InputsToStore() const { return storedInputs.ToStore(inputNames); }
    const std::vector<std::string>& OutputsToStore() const {
        return storedOutputs.ToStore(outputNames);
    }

private:
    StoredSelection storedInputs, storedOutputs;
    // Runs `job` (which asks the server) on a thread of its own and waits for
    // it a bounded time: true with its result when it ended in time; false
    // after saying that the server does not answer.
    template <typename Result>
    bool AskServer(std::function<Result()> job, Result& result);
    // Swaps the outputs out under the lock; the caller closes them.
    std::vector<std::unique_ptr<MidiOutSlot>> TakeOutputs();
    void ShowMessage(const std::string& caption, const std::string& text);
    std::vector<std::string> OwnPorts() const;

    std::shared_ptr<MidiPortFactory> factory;
    ServerWait::Caller server;
    // The losses of one send on one output, counted and told once.
    void CountDrops(MidiOutSlot& out, uint64_t lost);

    MessageService* messages = nullptr;
    bool inputsListed = true;
    bool outputsListed = true;
    DropNotice dropNotice;
    std::mutex outputLock;
    std::vector<std::string> ownInputPorts;   // our input ports, as outputs list them
    std::vector<std::string> ownOutputPorts;  // our output ports, as inputs list them
};
