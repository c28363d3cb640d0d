#pragma once
// Closing the MIDI and audio layers at the program's end. Closing a port or a
// stream asks the sound server, and a server that is stopped or hung never
// answers: the program would never end, and whatever it still had to do
// after the devices would wait with it. So the closing runs on a thread of
// its own and the program waits for it a bounded time; a closing that
// overruns goes on alone, keeping the layers it closes, and the program ends
// without it.
//
// Before handing the layers over, the caller silences them
// (MidiDevices::StopInputs, AudioDevices::SilenceStreams), neither of which
// asks a server, and takes them away from everything that sends: from then
// on nothing of the program reaches them and they reach nothing of the
// program, so the rest of it may go while they still close.

#include "devices/ServerWait.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AudioDevices;
class MidiDevices;

namespace DeviceLayersClose {

// How long the program waits for its devices to close: as long as for any
// other call to the server.
constexpr std::chrono::milliseconds LIMIT = ServerWait::LIMIT;

// Runs `close` on a thread of its own and waits for it at most `limit`: true
// when it ended in time. A `close` that overruns goes on alone and keeps
// what it holds until it ends. Where no thread can be made, `close` runs
// here and true is returned.
bool RunWithin(std::function<void()> close, std::chrono::milliseconds limit);

// Closings that overran and have not ended yet.
int StillClosing();

// Frees the MIDI layer, then the audio layer (either may be null), as
// RunWithin does. The audio layer's messages from its closing are kept, and
// given back in `errors` when it ended in time, for the caller to show on
// its own thread.
bool CloseLayers(std::unique_ptr<MidiDevices> midi, std::unique_ptr<AudioDevices> audio,
                 std::chrono::milliseconds limit, std::vector<std::string>& errors);

}  // namespace DeviceLayersClose
