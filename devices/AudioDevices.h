#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/AudioCallbackGate.h"
#include "devices/AudioStreams.h"
#include "devices/ServerWait.h"
#include "devices/StoredSelection.h"
#include "devices/ThresholdDetection.h"

class AudioLayerUi;
class MessageService;
class AudioMixer;
class HitOutlet;
class TrackStore;

// The program's audio device layer over PortAudio: host interfaces and their
// devices, one input stream per chosen input device (the hit detector runs in
// its callback) and one output stream per chosen output device (the sample
// mixer runs in its callback). Every operation runs on the GUI thread; each
// call that asks the library (and through it a sound server, which may not
// answer) is bounded as ServerWait::Caller bounds it.
class AudioDevices {
public:
    // Initialises the audio library. `jackClientName` names the program's
    // client when the JACK interface is there. `outlet` receives the hits;
    // null sends them to the engine through the zones of `store`.
    // `ui` shows the detection window, `messages` the layer's error boxes.
    AudioDevices(TrackStore* store, AudioLayerUi& ui, MessageService& messages,
                 HitOutlet* outlet = nullptr, const std::string& jackClientName = "Korvadin");
    ~AudioDevices();
    AudioDevices(const AudioDevices&) = delete;
    AudioDevices& operator=(const AudioDevices&) = delete;

    // Every call that asks the library first starts it anew when its JACK
    // server went away (see StartAnewIfServerWent), so listing can change
    // the layer.
    std::vector<std::string> GetInputApiNames();
    std::vector<std::string> GetOutputApiNames();
    // A name the server does not answer for (it cannot be listed) is taken
    // as asked for, as SetInputs keeps the devices asked for.
    void LoadInputApi(const std::string& name);
    void LoadOutputApi(const std::string& name);
    std::vector<std::string> GetInputDeviceNames(const std::string& api);
    std::vector<std::string> GetOutputDeviceNames(const std::string& api);
    // The rate the interface's default input (or output) device runs at, such
    // as a JACK server's rate; 0 when the interface has no such device.
    int InterfaceSampleRate(const std::string& api, bool input);
    // Whether the interface has a device with input (or output) channels,
    // whatever rate it runs at.
    bool HasDevices(const std::string& api, bool input);
    // Where no rate is stored yet (0), the rates become those the chosen
    // interfaces run at, so that their devices are listed.
    void StartAtInterfaceRates(const std::string& inputApiName, const std::string& outputApiName);
    int GetInputSampleRate() const { return inputSampleRate; }
    int GetOutputSampleRate() const { return outputSampleRate; }

    void SetInputs(const std::vector<std::string>& names);
    void SetOutputs(const std::vector<std::string>& names);
    void StartStreams();
    // From now on the streams' callbacks pass nothing on: no hit reaches the
    // engine, nothing is mixed (outputs play silence). Asks nothing of the
    // audio library, so it returns even while a sound server does not
    // answer; the streams still run until they are stopped.
    void SilenceStreams();
    void StopStreams();
    void CloseStreams();
    void SetAudioBuffer(int frames);
    // Closes every stream, opens `inputs` and the outputs that were open, and
    // starts them: for the windows that change only the input selection.
    void ReopenInputs(const std::vector<std::string>& inputs);
    void ShowAsioControlPanel(const std::string& deviceName);
    void StartThresholdDetection();

    // Where the layer's error boxes go from now on.
    void SetMessages(MessageService& service) { messages = &service; }
    // Where the layer tells, as a line of the status log, that it started
    // the library anew (GUI thread).
    void SetNotice(std::function<void(const std::string&)> notice) { tell = std::move(notice); }
    // The layer's error box: captioned "Error", kept on top, with OK.
    static void ShowError(MessageService& service, const std::string& text);

    // How long the GUI thread waits for one call to the library (the same
    // bound as for the MIDI layer; tests shorten it).
    void SetServerWait(std::chrono::milliseconds limit) { server.SetLimit(limit); }
    // Calls to the library that overran their wait and have not ended yet.
    int CallsStillWaiting() const { return server.StillRunning(); }

    // The sample mixer that the outputs play; set before the outputs open.
    void SetMixer(AudioMixer* m) { mixer = m; }
    // How long StartStreams lets each output stream settle before it looks at
    // the result (2000 ms; tests shorten it).
    void SetOutputStartWait(int ms) { outputStartWaitMs = ms; }

    std::string inputApi, outputApi;
    std::vector<std::string> inputNames, outputNames;
    // The selections the data file keeps (see StoredSelection).
    const std::vector<std::string>& InputsToStore() const { return storedInputs.ToStore(inputNames); }
    const std::vector<std::string>& OutputsToStore() const {
        return storedOutputs.ToStore(outputNames);
    }
    std::vector<AudioInputStream> inputStreams;
    std::vector<AudioOutputStream> outputStreams;
    int error = 0;
    int inputSampleRate = 0;
    int audioBuffer = 0;
    static int outputSampleRate;
    static TrackStore* trackStore;
    static ThresholdDetection detection;

    static constexpr const char* DETECTION_TITLE = "Detecting Threshold, do not play . . .";
    static const char* const NO_ANSWER;

private:
    StoredSelection storedInputs, storedOutputs;
    // Runs `job` (which asks the library) as `server` runs it: true with its
    // result when it ended in time, after showing the errors it reported;
    // false after saying that the server does not answer.
    template <typename Result>
    bool AskServer(std::function<Result()> job, Result& result);
    bool AskServer(std::function<void()> job);
    // Inside a call: when the JACK server of the library went away, closes
    // every stream and starts the library anew (on the server that runs
    // now, if one does); also when one runs again after a start without it.
    void StartAnewIfServerWent();
    void StartLibrary();
    // Closes every stream without the JACK server that went, and ends the
    // library; false when that could not be done (the library is then
    // never used again).
    bool LetGoOfLibrary();
    bool HasOpenStream() const;
    // PortAudio's JACK host stops the program (a failed assertion) when it
    // closes its client on a server that went away while the program ran
    // (stopped or killed): true when PortAudio uses JACK and its server no
    // longer takes a client.
    static bool JackServerLost();
    // Inside a call to the library: kept for AskServer to show.
    void ReportError(const char* what, int code);
    // 1 opened, 0 no such device (its slot stays, without a stream), -1 failed.
    int OpenInputStream(const std::string& name, unsigned slot);
    int OpenOutputStream(const std::string& name, unsigned slot);
    void LoadApi(const std::string& name, std::string& current);
    // Stops and closes every stream, runs `whileClosed`, then opens `inputs`
    // and `outputs` by name and starts them. The lists are copies: closing
    // empties the layer's own name lists.
    void ReopenStreams(std::vector<std::string> inputs, std::vector<std::string> outputs,
                       const std::function<void()>& whileClosed = nullptr);
    // The names of the devices that opened.
    template <class Record>
    std::vector<std::string> OpenAll(const std::vector<std::string>& names,
                                     std::vector<Record>& records,
                                     int (AudioDevices::*open)(const std::string&, unsigned));
    void StopEvery();
    void CloseEvery();
    void StopIfRunning(PaStream* stream, const char* failure);
    template <class Record>
    void StopAll(std::vector<Record>& records, const char* failure);
    template <class Record>
    void CloseAll(std::vector<Record>& records, const char* stopFailure, const char* closeFailure);
    int FindDevice(const std::string& name, const std::string& api, bool input) const;
    static bool IsRunning(PaStream* stream);

    AudioLayerUi* ui;
    MessageService* messages;
    std::unique_ptr<HitOutlet> ownOutlet;
    HitOutlet* outlet;
    AudioMixer* mixer = nullptr;
    // Closed by SilenceStreams, opened when streams start.
    AudioCallbackGate gate;
    int outputStartWaitMs = 2000;
    // Written by the calls to the library only. While one overran, no other
    // call is made and the layer's end waits for it, so the streams, their
    // records and these belong to that call until it ends.
    bool initialised = false;
    bool jackWanted = false;      // the library ran on a JACK server once
    bool libraryStuck = false;    // kept after a failed LetGoOfLibrary
    std::vector<std::string> told;     // errors of the call running
    std::vector<std::string> notices;  // what the calls did of their own accord
    std::function<void(const std::string&)> tell;
    ServerWait::Caller server;
};
