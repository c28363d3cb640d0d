#include "devices/AudioDevices.h"

#include <jack/jack.h>
#include <pa_jack.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "devices/AudioCallbacks.h"
#include "devices/AudioLayerUi.h"
#include "engine/MessageService.h"
#include "devices/AudioMixer.h"
#include "devices/AudioStreamParameters.h"
#include "devices/EngineHitOutlet.h"

int AudioDevices::outputSampleRate = 0;
TrackStore* AudioDevices::trackStore = nullptr;
ThresholdDetection AudioDevices::detection;

namespace {

// The JACK interface keeps a pointer to the client name, not a copy.
std::string jackName;

int DeviceCount() {
    const int count = Pa_GetDeviceCount();
    return count < 0 ? 0 : count;
}

std::string ApiName(const PaDeviceInfo& info) {
    const PaHostApiInfo* api = Pa_GetHostApiInfo(info.hostApi);
    return api != nullptr && api->name != nullptr ? api->name : "";
}

const char* const kStopInputFailure =
    "An error occured stopping the Audio Input Callback, Error: %d - %s";
const char* const kStopOutputFailure =
    "An error occured stopping the Audio Output Callback, Error: %d - %s";

void AddOnce(std::vector<std::string>& list, const std::string& name) {
    for (const auto& n : list)
        if (n == name) return;
    list.push_back(name);
}

// PortAudio's JACK host stops the program (a failed assertion) when it
// closes its client on a server that went away while the program ran
// (stopped or killed): true when PortAudio uses JACK and its server no
// longer takes a client.
bool JackServerLost() {
    if (Pa_HostApiTypeIdToHostApiIndex(paJACK) < 0) return false;
    jack_status_t status;
    jack_client_t* probe = jack_client_open("Korvadin-end", JackNoStartServer, &status);
    if (probe == nullptr) return true;
    jack_client_close(probe);
    return false;
}

}  // namespace

AudioDevices::AudioDevices(TrackStore* store, AudioLayerUi& ui, MessageService& messageService,
                           HitOutlet* hitOutlet, const std::string& jackClientName)
    : ui(&ui), messages(&messageService), outlet(hitOutlet) {
    outputSampleRate = 0;
    trackStore = store;
    if (outlet == nullptr) {
        ownOutlet = std::make_unique<EngineHitOutlet>(store);
        outlet = ownOutlet.get();
    }
    jackName = jackClientName;
    PaJack_SetClientName(jackName.c_str());
    error = Pa_Initialize();
    initialised = error == paNoError;
    if (!initialised) ReportError("An error occured in Initialize(), Error: %d - %s", error);
}

AudioDevices::~AudioDevices() {
    StopStreams();
    CloseStreams();
    // With its server gone PortAudio is left as it is; the program ends
    // cleanly instead of aborting in PortAudio's JACK host.
    if (initialised && !JackServerLost()) Pa_Terminate();
}

void AudioDevices::ReportError(const char* format, int code) {
    error = code;
    char text[512];
    std::snprintf(text, sizeof text, format, code, Pa_GetErrorText(code));
    ShowError(*messages, text);
}

void AudioDevices::ShowError(MessageService& service, const std::string& text) {
    service.Show("Error", text, MessageService::ON_TOP | MessageService::CENTRED);
}

bool AudioDevices::IsRunning(PaStream* stream) {
    return Pa_IsStreamActive(stream) == 1;
}

std::vector<std::string> AudioDevices::GetInputApiNames() const {
    std::vector<std::string> names;
    const int count = DeviceCount();
    for (int i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info != nullptr) AddOnce(names, ApiName(*info));
    }
    return names;
}

std::vector<std::string> AudioDevices::GetOutputApiNames() const {
    return GetInputApiNames();
}

void AudioDevices::LoadApi(const std::string& name, std::string& current) {
    if (name.empty()) return;
    for (const auto& api : GetInputApiNames()) {
        if (api == name) {
            current = name;
            return;
        }
    }
    if (name == current)
        ShowError(*messages, "Error: atempting to load an audio API that is not available");
}

void AudioDevices::LoadInputApi(const std::string& name) {
    LoadApi(name, inputApi);
}

void AudioDevices::LoadOutputApi(const std::string& name) {
    LoadApi(name, outputApi);
}

std::vector<std::string> AudioDevices::GetInputDeviceNames(const std::string& api) const {
    std::vector<std::string> names;
    const int count = DeviceCount();
    for (int i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info == nullptr || info->maxInputChannels < 1 || ApiName(*info) != api) continue;
        const PaStreamParameters probe = InputProbeParameters(i, *info);
        if (Pa_IsFormatSupported(&probe, nullptr, inputSampleRate) == paFormatIsSupported)
            AddOnce(names, info->name);
    }
    return names;
}

std::vector<std::string> AudioDevices::GetOutputDeviceNames(const std::string& api) const {
    std::vector<std::string> names;
    const int count = DeviceCount();
    for (int i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info == nullptr || info->maxOutputChannels < 1 || ApiName(*info) != api) continue;
        const PaStreamParameters probe = OutputProbeParameters(i, *info);
        if (Pa_IsFormatSupported(nullptr, &probe, outputSampleRate) == paFormatIsSupported)
            AddOnce(names, info->name);
    }
    return names;
}

int AudioDevices::InterfaceSampleRate(const std::string& api, bool input) const {
    const int apis = Pa_GetHostApiCount();
    for (int a = 0; a < apis; ++a) {
        const PaHostApiInfo* info = Pa_GetHostApiInfo(a);
        if (info == nullptr || info->name == nullptr || api != info->name) continue;
        const PaDeviceIndex device = input ? info->defaultInputDevice : info->defaultOutputDevice;
        const PaDeviceInfo* deviceInfo = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
        return deviceInfo != nullptr && deviceInfo->defaultSampleRate > 0
                   ? static_cast<int>(deviceInfo->defaultSampleRate)
                   : 0;
    }
    return 0;
}

void AudioDevices::StartAtInterfaceRates(const std::string& inputApiName,
                                         const std::string& outputApiName) {
    if (inputSampleRate == 0) inputSampleRate = InterfaceSampleRate(inputApiName, true);
    if (outputSampleRate == 0) outputSampleRate = InterfaceSampleRate(outputApiName, false);
}

int AudioDevices::FindDevice(const std::string& name, const std::string& api, bool input) const {
    const int count = DeviceCount();
    for (int i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info == nullptr || name != info->name || ApiName(*info) != api) continue;
        if ((input ? info->maxInputChannels : info->maxOutputChannels) >= 1) return i;
    }
    return -1;
}

int AudioDevices::OpenInputStream(const std::string& name, unsigned slot) {
    AudioInputStream& record = inputStreams[slot];
    record = AudioInputStream{};
    const int device = FindDevice(name, inputApi, true);
    if (device < 0) return 0;
    record.deviceInfo = Pa_GetDeviceInfo(device);
    record.parameters = InputStreamParameters(device, *record.deviceInfo);
    record.detector = std::make_unique<HitDetector>(device, record.deviceInfo->name,
                                                    record.parameters.channelCount, outlet);
    record.ui = ui;
    record.detection = &detection;
    record.gate = &gate;
    PaError result = Pa_IsFormatSupported(&record.parameters, nullptr, inputSampleRate);
    if (result != paFormatIsSupported) {
        ReportError("The Audio Device does no support this format, Error: %d - %s", result);
        return -1;
    }
    result = Pa_OpenStream(&record.stream, &record.parameters, nullptr, inputSampleRate,
                           audioBuffer, paNoFlag, AudioInputCallback, &record);
    if (result != paNoError) {
        record.stream = nullptr;
        ReportError("An error occured opening the audio stream, Error: %d - %s", result);
        return -1;
    }
    StartThresholdDetection();
    inputNames.push_back(name);
    return 0;
}

int AudioDevices::OpenOutputStream(const std::string& name, unsigned slot) {
    AudioOutputStream& record = outputStreams[slot];
    record = AudioOutputStream{};
    const int device = FindDevice(name, outputApi, false);
    if (device < 0) return 0;
    record.deviceInfo = Pa_GetDeviceInfo(device);
    record.parameters = OutputStreamParameters(device);
    record.mixer = mixer;
    record.sampleRate = outputSampleRate;
    record.gate = &gate;
    PaError result = Pa_IsFormatSupported(nullptr, &record.parameters, outputSampleRate);
    if (result != paFormatIsSupported) {
        ReportError("The Audio Device does not support this format, Error: %d - %s", result);
        return -1;
    }
    result = Pa_OpenStream(&record.stream, nullptr, &record.parameters, outputSampleRate,
                           audioBuffer, paNoFlag, AudioOutputCallback, &record);
    if (result != paNoError) {
        record.stream = nullptr;
        ReportError("An error occured opening the audio stream, Error: %d - %s", result);
        return -1;
    }
    outputNames.push_back(name);
    return 0;
}

template <class Record>
void AudioDevices::OpenAll(const std::vector<std::string>& names, std::vector<Record>& records,
                           std::vector<std::string>& opened,
                           int (AudioDevices::*open)(const std::string&, unsigned)) {
    opened.clear();
    records.clear();
    // Sized once before any stream opens: the records are the callbacks' user
    // data and must not move; a failed slot is only ever dropped from the end.
    records.resize(names.size());
    unsigned slot = 0;
    for (const auto& name : names) {
        if ((this->*open)(name, slot) != -1)
            ++slot;
        else
            records.pop_back();
    }
}

void AudioDevices::SetInputs(const std::vector<std::string>& names) {
    OpenAll(names, inputStreams, inputNames, &AudioDevices::OpenInputStream);
}

void AudioDevices::SetOutputs(const std::vector<std::string>& names) {
    OpenAll(names, outputStreams, outputNames, &AudioDevices::OpenOutputStream);
}

void AudioDevices::StopIfRunning(PaStream* stream, const char* failure) {
    if (stream == nullptr || !IsRunning(stream)) return;
    const PaError result = Pa_StopStream(stream);
    if (result != paNoError) ReportError(failure, result);
}

template <class Record>
void AudioDevices::StopAll(std::vector<Record>& records, const char* failure) {
    for (auto& r : records) StopIfRunning(r.stream, failure);
}

template <class Record>
void AudioDevices::CloseAll(std::vector<Record>& records, const char* stopFailure,
                            const char* closeFailure) {
    // One stream at a time: each is stopped and closed before the next one is
    // touched, so a failing stream's stop and close messages come together.
    for (auto& r : records) {
        if (r.stream == nullptr) continue;
        StopIfRunning(r.stream, stopFailure);
        const PaError closed = Pa_CloseStream(r.stream);
        r.stream = nullptr;
        if (closed != paNoError) ReportError(closeFailure, closed);
    }
    records.clear();
}

void AudioDevices::StartStreams() {
    gate.Open();
    for (auto& in : inputStreams) {
        if (in.stream == nullptr || IsRunning(in.stream)) continue;
        const PaError result = Pa_StartStream(in.stream);
        if (result != paNoError)
            ReportError("An error occured starting the Audio Input Callback, Error: %d - %s",
                        result);
    }
    for (auto& out : outputStreams) {
        if (out.stream == nullptr || IsRunning(out.stream)) continue;
        const PaError result = Pa_StartStream(out.stream);
        std::this_thread::sleep_for(std::chrono::milliseconds(outputStartWaitMs));
        if (result != paNoError)
            ReportError("An error occured starting the Audio Output Callback, Error: %d - %s",
                        result);
    }
    if (mixer != nullptr) mixer->ReloadSamples(outputSampleRate);
}

void AudioDevices::SilenceStreams() {
    gate.Silence();
}

void AudioDevices::StopStreams() {
    StopAll(inputStreams, kStopInputFailure);
    StopAll(outputStreams, kStopOutputFailure);
}

void AudioDevices::CloseStreams() {
    CloseAll(inputStreams, kStopInputFailure,
             "An error occured closeing the Audio Input Stream, Error: %d - %s");
    CloseAll(outputStreams, kStopOutputFailure,
             "An error occured closeing the Audio Output Stream, Error: %d - %s");
    inputNames.clear();
    outputNames.clear();
}

void AudioDevices::ReopenStreams(std::vector<std::string> inputs, std::vector<std::string> outputs,
                                 const std::function<void()>& whileClosed) {
    StopStreams();
    CloseStreams();
    if (whileClosed) whileClosed();
    SetInputs(inputs);
    SetOutputs(outputs);
    StartStreams();
}

void AudioDevices::SetAudioBuffer(int frames) {
    audioBuffer = frames;
    ReopenStreams(inputNames, outputNames);
}

void AudioDevices::ReopenInputs(const std::vector<std::string>& inputs) {
    // Closing every stream closes the outputs too: they are opened again, so
    // the samples keep playing after an input change.
    ReopenStreams(inputs, outputNames);
}

void AudioDevices::ShowAsioControlPanel(const std::string& deviceName) {
    const int count = DeviceCount();
    for (int i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info == nullptr || deviceName != info->name) continue;
        ReopenStreams(inputNames, outputNames, [this] {
            // The control panel belongs to the Windows ASIO interface, which this
            // build does not have.
            error = paHostApiNotFound;
            char text[64];
            std::snprintf(text, sizeof text, "Error opening Asio Control Panel   Code:%d", error);
            ShowError(*messages, text);
        });
    }
}

void AudioDevices::StartThresholdDetection() {
    detection.Start();
    ui->ShowDetectionWindow(DETECTION_TITLE);
}
