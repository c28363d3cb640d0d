// Starting, ending and starting anew the audio library (PortAudio), and
// noticing that its JACK server went away or came back.
#include "devices/AudioDevices.h"
#include "devices/PortAudioJack.h"

#include <jack/jack.h>

#include <chrono>
#include <cstdio>

namespace {

bool HasJack() {
    return Pa_HostApiTypeIdToHostApiIndex(paJACK) >= 0;
}

bool JackServerRuns() {
    jack_status_t status;
    jack_client_t* probe = jack_client_open("Korvadin-look", JackNoStartServer, &status);
    if (probe == nullptr) return false;
    jack_client_close(probe);
    return true;
}

// The rate of the JACK server the library runs on; 0 without one.
int JackRate() {
    const PaHostApiIndex jack = Pa_HostApiTypeIdToHostApiIndex(paJACK);
    const PaHostApiInfo* api = jack < 0 ? nullptr : Pa_GetHostApiInfo(jack);
    const PaDeviceInfo* device = api == nullptr || api->defaultInputDevice == paNoDevice
                                     ? nullptr
                                     : Pa_GetDeviceInfo(api->defaultInputDevice);
    return device == nullptr ? 0 : static_cast<int>(device->defaultSampleRate);
}

bool OnJack(const PaStreamParameters& parameters) {
    const PaDeviceInfo* device = Pa_GetDeviceInfo(parameters.device);
    const PaHostApiInfo* api = device == nullptr ? nullptr : Pa_GetHostApiInfo(device->hostApi);
    return api != nullptr && api->type == paJACK;
}

// How long one stream may take to close after its JACK server went: it is
// woken every few milliseconds and closes at once.
constexpr std::chrono::milliseconds LET_GO_LIMIT{2000};

std::string RateText(const char* format, int rate) {
    char text[256];
    std::snprintf(text, sizeof text, format, rate);
    return text;
}

}  // namespace

bool AudioDevices::JackServerLost() {
    return HasJack() && !JackServerRuns();
}

void AudioDevices::StartLibrary() {
    const PaError result = PortAudioJack::Start();
    initialised = result == paNoError;
    if (!initialised) ReportError("An error occured in Initialize(), Error: %d - %s", result);
    if (initialised && HasJack()) jackWanted = true;
}

bool AudioDevices::HasOpenStream() const {
    for (const auto& in : inputStreams)
        if (in.stream != nullptr) return true;
    for (const auto& out : outputStreams)
        if (out.stream != nullptr) return true;
    return false;
}

bool AudioDevices::LetGoOfLibrary() {
    // The other interfaces' streams close as ever; PortAudioJack closes the
    // JACK ones. Their records stay until then: they are the callbacks' data.
    std::vector<PaStream*> jackStreams;
    const auto sortOut = [&jackStreams](auto& records) {
        for (auto& r : records) {
            if (r.stream == nullptr) continue;
            if (OnJack(r.parameters))
                jackStreams.push_back(r.stream);
            else
                Pa_CloseStream(r.stream);
            r.stream = nullptr;
        }
    };
    sortOut(inputStreams);
    sortOut(outputStreams);
    const bool letGo = PortAudioJack::LetGo(jackStreams, LET_GO_LIMIT);
    inputStreams.clear();
    outputStreams.clear();
    initialised = false;
    libraryStuck = !letGo;
    return letGo;
}

void AudioDevices::StartAnewIfServerWent() {
    if (!initialised) return;
    const bool went = PortAudioJack::ServerGone();
    // Started anew while no server ran, the library lists no JACK devices
    // until it starts again; not while streams of other interfaces play.
    const bool back = !went && jackWanted && !HasJack() && !HasOpenStream() && JackServerRuns();
    if (!went && !back) return;
    if (went) {
        if (!LetGoOfLibrary()) {
            notices.push_back(
                "The sound server went away and the audio library could not let go of it: the "
                "audio devices open again after the program is started again.");
            return;
        }
    } else {
        Pa_Terminate();
    }
    StartLibrary();
    if (!initialised) return;
    if (HasJack())
        notices.push_back(RateText(went ? "The sound server was started again (%d Hz): the audio "
                                          "devices on the one that went were closed and the "
                                          "audio library was started anew. Open them again in "
                                          "Audio Devices."
                                        : "The sound server runs again (%d Hz): the audio library "
                                          "was started anew on it. Open its devices in Audio "
                                          "Devices.",
                                   JackRate()));
    else
        notices.push_back(
            "The sound server went away: the audio devices on it were closed and the audio "
            "library was started anew. They open again in Audio Devices once a server runs.");
}
