#include "devices/AudioDevices.h"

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
#include "devices/PortAudioJack.h"

const char* const AudioDevices::NO_ANSWER =
    "The sound server does not answer: the audio devices cannot be listed, opened, started or "
    "stopped now.";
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
const char* const kStartOutputFailure =
    "An error occured starting the Audio Output Callback, Error: %d - %s";

std::string ErrorText(const char* format, int code) {
    char text[512];
    std::snprintf(text, sizeof text, format, code, Pa_GetErrorText(code));
    return text;
}

void AddOnce(std::vector<std::string>& list, const std::string& name) {
    for (const auto& n : list)
        if (n == name) return;
    list.push_back(name);
}

std::vector<std::string> ApiNames() {
    std::vector<std::string> names;
    const int count = DeviceCount();
    for (int i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info != nullptr) AddOnce(names, ApiName(*info));
    }
    return names;
}

// The devices of interface `api` that take input (or output) at `rate`.
std::vector<std::string> DeviceNames(const std::string& api, int rate, bool input) {
    std::vector<std::string> names;
    const int count = DeviceCount();
    for (int i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info == nullptr || ApiName(*info) != api) continue;
        if ((input ? info->maxInputChannels : info->maxOutputChannels) < 1) continue;
        const PaStreamParameters probe =
            input ? InputProbeParameters(i, *info) : OutputProbeParameters(i, *info);
        const PaError format = input ? Pa_IsFormatSupported(&probe, nullptr, rate)
                                     : Pa_IsFormatSupported(nullptr, &probe, rate);
        if (format == paFormatIsSupported) AddOnce(names, info->name);
    }
    return names;
}

bool AnyDevice(const std::string& api, bool input) {
    const int count = DeviceCount();
    for (int i = 0; i < count; ++i) {
        const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
        if (info != nullptr && ApiName(*info) == api &&
            (input ? info->maxInputChannels : info->maxOutputChannels) >= 1)
            return true;
    }
    return false;
}

// The rate of the default input (or output) device of interface `api`.
int DefaultDeviceRate(const std::string& api, bool input) {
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
    // Initialising lists the JACK server's ports, so it asks the server.
    AskServer([this] { StartLibrary(); });
}

AudioDevices::~AudioDevices() {
    // Runs where the program may wait for it a bounded time only
    // (DeviceLayersClose), so it waits here for a call that overran: that
    // call still uses the library and the streams' records.
    server.WaitForCalls();
    if (initialised && PortAudioJack::ServerGone()) {
        LetGoOfLibrary();
    } else if (!libraryStuck) {
        StopEvery();
        CloseEvery();
        // With its server gone PortAudio is left as it is; the program ends
        // cleanly instead of aborting in PortAudio's JACK host.
        if (initialised && !JackServerLost()) Pa_Terminate();
    }
    for (const std::string& text : told) ShowError(*messages, text);
}

template <typename Result>
bool AudioDevices::AskServer(std::function<Result()> job, Result& result) {
    const bool inTime = server.Ask<Result>(
        [this, job = std::move(job)] {
            told.clear();
            StartAnewIfServerWent();
            // A library that could not let go of its gone server is not
            // asked again: its JACK client is no more.
            return libraryStuck ? Result{} : job();
        },
        result, [this] { ShowError(*messages, NO_ANSWER); });
    if (inTime) {
        for (const std::string& text : told) ShowError(*messages, text);
        told.clear();
        for (const std::string& text : notices)
            if (tell) tell(text);
        notices.clear();
    }
    return inTime;
}

bool AudioDevices::AskServer(std::function<void()> job) {
    bool done = false;
    return AskServer<bool>(
        [job = std::move(job)] {
            job();
            return true;
        },
        done);
}

void AudioDevices::ReportError(const char* format, int code) {
    error = code;
    told.push_back(ErrorText(format, code));
}

void AudioDevices::ShowError(MessageService& service, const std::string& text) {
    service.Show("Error", text, MessageService::ON_TOP | MessageService::CENTRED);
}

bool AudioDevices::IsRunning(PaStream* stream) {
    return Pa_IsStreamActive(stream) == 1;
}

std::vector<std::string> AudioDevices::GetInputApiNames() {
    std::vector<std::string> names;
    AskServer<std::vector<std::string>>(ApiNames, names);
    return names;
}

std::vector<std::string> AudioDevices::GetOutputApiNames() {
    return GetInputApiNames();
}

void AudioDevices::LoadApi(const std::string& name, std::string& current) {
    if (name.empty()) return;
    std::vector<std::string> apis;
    if (!AskServer<std::vector<std::string>>(ApiNames, apis)) {
        // A server that does not answer tells nothing of its interfaces: the
        // one asked for is taken as the devices asked for are kept, so that
        // the data file keeps it and its devices open once the server answers.
        current = name;
        return;
    }
    for (const auto& api : apis) {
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

std::vector<std::string> AudioDevices::GetInputDeviceNames(const std::string& api) {
    std::vector<std::string> names;
    AskServer<std::vector<std::string>>(
        [api, rate = inputSampleRate] { return DeviceNames(api, rate, true); }, names);
    return names;
}

std::vector<std::string> AudioDevices::GetOutputDeviceNames(const std::string& api) {
    std::vector<std::string> names;
    AskServer<std::vector<std::string>>(
        [api, rate = outputSampleRate] { return DeviceNames(api, rate, false); }, names);
    return names;
}

int AudioDevices::InterfaceSampleRate(const std::string& api, bool input) {
    int rate = 0;
    AskServer<int>([api, input] { return DefaultDeviceRate(api, input); }, rate);
    return rate;
}

bool AudioDevices::HasDevices(const std::string& api, bool input) {
    bool any = false;
    AskServer<bool>([api, input] { return AnyDevice(api, input); }, any);
    return any;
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
    return 1;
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
    return 1;
}

template <class Record>
std::vector<std::string> AudioDevices::OpenAll(const std::vector<std::string>& names,
                                               std::vector<Record>& records,
                                               int (AudioDevices::*open)(const std::string&,
                                                                         unsigned)) {
    std::vector<std::string> opened;
    records.clear();
    // Sized once before any stream opens: the records are the callbacks' user
    // data and must not move; a failed slot is only ever dropped from the end.
    records.resize(names.size());
    unsigned slot = 0;
    for (const auto& name : names) {
        const int result = (this->*open)(name, slot);
        if (result == -1) {
            records.pop_back();
            continue;
        }
        ++slot;
        if (result == 1) opened.push_back(name);
    }
    return opened;
}

void AudioDevices::SetInputs(const std::vector<std::string>& names) {
    // The names are written here, on the GUI thread, only from a call that
    // ended in time: a call that overran never writes what the GUI reads.
    inputNames.clear();
    const bool answered = AskServer<std::vector<std::string>>(
        [this, names] { return OpenAll(names, inputStreams, &AudioDevices::OpenInputStream); },
        inputNames);
    answered ? storedInputs.Answered() : storedInputs.Unanswered(names);
    // Every input that opened starts the detection of the floors anew.
    for (size_t opened = 0; opened < inputNames.size(); ++opened) StartThresholdDetection();
}

void AudioDevices::SetOutputs(const std::vector<std::string>& names) {
    outputNames.clear();
    const bool answered = AskServer<std::vector<std::string>>(
        [this, names] { return OpenAll(names, outputStreams, &AudioDevices::OpenOutputStream); },
        outputNames);
    answered ? storedOutputs.Answered() : storedOutputs.Unanswered(names);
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
    const bool inputsAnswered = AskServer([this] {
        for (auto& in : inputStreams) {
            if (in.stream == nullptr || IsRunning(in.stream)) continue;
            const PaError result = Pa_StartStream(in.stream);
            if (result != paNoError)
                ReportError("An error occured starting the Audio Input Callback, Error: %d - %s",
                            result);
        }
    });
    if (!inputsAnswered) return;
    // One output at a time, each let settle before its result is looked at;
    // the settling is no call to the library and is not part of its bound.
    // The next output is looked at only after a call that ended in time.
    for (size_t slot = 0; slot < outputStreams.size(); ++slot) {
        // Whether the stream was asked to start, and its answer.
        std::pair<bool, PaError> started{false, paNoError};
        const bool answered = AskServer<std::pair<bool, PaError>>(
            [this, slot]() -> std::pair<bool, PaError> {
                PaStream* stream = outputStreams[slot].stream;
                if (stream == nullptr || IsRunning(stream)) return {false, paNoError};
                return {true, Pa_StartStream(stream)};
            },
            started);
        if (!answered) return;
        if (!started.first) continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(outputStartWaitMs));
        if (started.second != paNoError) {
            error = started.second;
            ShowError(*messages, ErrorText(kStartOutputFailure, started.second));
        }
    }
    if (mixer != nullptr) mixer->ReloadSamples(outputSampleRate);
}

void AudioDevices::SilenceStreams() {
    gate.Silence();
}

void AudioDevices::StopEvery() {
    StopAll(inputStreams, kStopInputFailure);
    StopAll(outputStreams, kStopOutputFailure);
}

void AudioDevices::CloseEvery() {
    CloseAll(inputStreams, kStopInputFailure,
             "An error occured closeing the Audio Input Stream, Error: %d - %s");
    CloseAll(outputStreams, kStopOutputFailure,
             "An error occured closeing the Audio Output Stream, Error: %d - %s");
}

void AudioDevices::StopStreams() {
    AskServer([this] { StopEvery(); });
}

void AudioDevices::CloseStreams() {
    // Names stay while streams may still be open: a closing that overran
    // leaves them to the layer's end.
    if (!AskServer([this] { CloseEvery(); })) return;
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
    int matches = 0;
    AskServer<int>(
        [deviceName] {
            int found = 0;
            const int count = DeviceCount();
            for (int i = 0; i < count; ++i) {
                const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
                if (info != nullptr && deviceName == info->name) ++found;
            }
            return found;
        },
        matches);
    for (int i = 0; i < matches; ++i) {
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
