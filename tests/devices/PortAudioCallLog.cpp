/*
 * Wraps PortAudio's stream calls. Each function here, exported under PortAudio's own name, appends
 * a call string to one log under one mutex, looks that same string up in a table of injected
 * failures, and forwards to the next definition of the symbol. Pa_OpenStream fixes a stream's
 * label from the alias table, or else the device name, and remembers it per stream handle once the
 * real open succeeds. Later start, stop and close calls log under that label, and close forgets
 * it. Aliases and failures take effect only for calls made after they are set.
 */
#include "PortAudioCallLog.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace {

std::mutex lock;
std::vector<std::string> calls;
std::map<std::string, std::string> aliases;    // device name -> alias
// Filled only on a successful open and erased on close; Record's operator[] inserts an empty label
// for a handle it does not know, so such calls log as "start " and the like.
std::map<PaStream*, std::string> streamNames;  // open stream -> alias
std::map<std::string, PaError> failures;       // call -> code

template <class F>
F Real(const char* name) {
    // RTLD_NEXT skips this program's own definition, so the lookup finds the library's function
    // rather than the wrapper; each caller caches it in a function-local static.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The caller must hold lock. Input parameters win when both are given; with neither, or no device
// info, the label is "?".
std::string Alias(const PaStreamParameters* in, const PaStreamParameters* out) {
    const PaStreamParameters* p = in != nullptr ? in : out;
    const PaDeviceInfo* info = p != nullptr ? Pa_GetDeviceInfo(p->device) : nullptr;
    const std::string name = info != nullptr ? info->name : "?";
    auto it = aliases.find(name);
    return it == aliases.end() ? name : it->second;
}

// Records "<what> <alias of stream>" and returns the failure set for it, or
// paNoError.
PaError Record(const char* what, PaStream* stream) {
    std::lock_guard<std::mutex> guard(lock);
    const std::string call = std::string(what) + " " + streamNames[stream];
    calls.push_back(call);
    auto it = failures.find(call);
    return it == failures.end() ? paNoError : it->second;
}

}  // namespace

namespace PortAudioCallLog {

std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> guard(lock);
    return calls;
}

void Clear() {
    std::lock_guard<std::mutex> guard(lock);
    calls.clear();
}

void NameDevice(const std::string& deviceName, const std::string& alias) {
    std::lock_guard<std::mutex> guard(lock);
    aliases[deviceName] = alias;
}

void Fail(const std::string& call, PaError code) {
    std::lock_guard<std::mutex> guard(lock);
    failures[call] = code;
}

void ClearFailures() {
    std::lock_guard<std::mutex> guard(lock);
    failures.clear();
}

}  // namespace PortAudioCallLog

extern "C" {

PaError Pa_OpenStream(PaStream** stream, const PaStreamParameters* in,
                      const PaStreamParameters* out, double sampleRate,
                      unsigned long framesPerBuffer, PaStreamFlags flags,
                      PaStreamCallback* callback, void* userData) {
    using Fn = PaError (*)(PaStream**, const PaStreamParameters*, const PaStreamParameters*, double,
                           unsigned long, PaStreamFlags, PaStreamCallback*, void*);
    static const Fn real = Real<Fn>("Pa_OpenStream");
    std::string alias;
    {
        std::lock_guard<std::mutex> guard(lock);
        alias = Alias(in, out);
        calls.push_back("open " + alias);
        auto failure = failures.find("open " + alias);
        // An injected open failure returns before the real call, so no stream is made and *stream
        // is not written.
        if (failure != failures.end()) return failure->second;
    }
    const PaError result =
        real(stream, in, out, sampleRate, framesPerBuffer, flags, callback, userData);
    std::lock_guard<std::mutex> guard(lock);
    if (result == paNoError) streamNames[*stream] = alias;
    return result;
}

PaError Pa_StartStream(PaStream* stream) {
    static const auto real = Real<PaError (*)(PaStream*)>("Pa_StartStream");
    const PaError failure = Record("start", stream);
    // An injected start failure skips the real call and leaves the stream stopped; stop and close
    // call through and only replace the result.
    return failure != paNoError ? failure : real(stream);
}

PaError Pa_StopStream(PaStream* stream) {
    static const auto real = Real<PaError (*)(PaStream*)>("Pa_StopStream");
    const PaError failure = Record("stop", stream);
    const PaError result = real(stream);
    return failure != paNoError ? failure : result;
}

PaError Pa_CloseStream(PaStream* stream) {
    static const auto real = Real<PaError (*)(PaStream*)>("Pa_CloseStream");
    const PaError failure = Record("close", stream);
    const PaError result = real(stream);
    {
        std::lock_guard<std::mutex> guard(lock);
        // Erased after the real close, so a new stream at a reused address does not inherit the
        // old label.
        streamNames.erase(stream);
    }
    return failure != paNoError ? failure : result;
}

PaError Pa_Terminate(void) {
    static const auto real = Real<PaError (*)()>("Pa_Terminate");
    {
        std::lock_guard<std::mutex> guard(lock);
        // Terminate has no failure lookup; it is only logged and forwarded.
        calls.push_back("terminate");
    }
    return real();
}

}  // extern "C"
