#pragma once
// Stand-ins for PortAudio's stream calls, linked into one test program in
// place of the library's own: each records itself and forwards to the real
// function, so a test sees in which order the audio layer opens, starts,
// stops and closes its streams, and can make a chosen call fail.
#include <portaudio.h>

#include <string>
#include <vector>

namespace PortAudioCallLog {

// "open A", "start A", "stop A", "close A", "terminate", in call order; A is
// the alias given to the stream's device (else the device name).
std::vector<std::string> Calls();
void Clear();
void NameDevice(const std::string& deviceName, const std::string& alias);

// Makes `call` ("open A", "start A", "stop A", "close A") return `code` from
// now on. A failing open or start leaves no stream or a stopped one; a
// failing stop or close still stops or closes it, as a host that errs on the
// way out would.
void Fail(const std::string& call, PaError code);
void ClearFailures();

}  // namespace PortAudioCallLog
