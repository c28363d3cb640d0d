#pragma once
// PortAudio's JACK interface when its JACK server goes away while the
// program runs (stopped, killed, restarted from a patchbay).
//
// PortAudio keeps one JACK client from its start to its end and cannot be
// given another: to use a new server, PortAudio must end and start anew.
// But after its server went, ending it goes wrong three ways: closing a
// stream that ran waits ten minutes for a cycle of the gone server; the JACK
// library has freed the client with its server and crashes on the calls
// PortAudio makes about it; and PortAudio stops the program when such a
// call fails. So the program watches PortAudio's client itself, and lets go
// of it as follows: each stream closes on a thread of its own, woken by
// PortAudio's own notice of the server's end, given again; the JACK
// library's calls about the lost client are answered here, for the threads
// that let go, without the library. The library's functions concerned
// (jack_on_shutdown, jack_deactivate, jack_client_close, jack_port_unregister)
// are defined in PortAudioJack.cpp for the whole program; everyone else's
// calls pass through to the library unchanged.

#include <portaudio.h>

#include <chrono>
#include <vector>

namespace PortAudioJack {

// Starts PortAudio (Pa_Initialize), watching the JACK client it makes.
PaError Start();

// Whether the JACK server of the client PortAudio made at its last Start
// went away (or shut the client out) since.
bool ServerGone();

// After ServerGone: closes `jackStreams`, which must be every stream
// PortAudio has open on its JACK interface (close the others first), and
// ends PortAudio (Pa_Terminate), all without the gone server. False when a
// stream was not closed within `limit`: PortAudio is then left as it is,
// never to be ended or used again (the close still waiting would wake into
// what ending frees).
bool LetGo(const std::vector<PaStream*>& jackStreams, std::chrono::milliseconds limit);

}  // namespace PortAudioJack
