#pragma once
// The MIDI layer's own JACK back end. Why not the library's:
// - making one of the library's JACK objects opens and activates a JACK
//   client at once, whatever the object is then used for; each client is a
//   change of the server's graph, slow on a busy server and stuck on a
//   frozen one. Ours opens one client when the object first lists or opens
//   a port, and nothing else;
// - its output send waits, spinning, for room in its buffer; once the server
//   stops that buffer never empties and the send never returns. Ours drops
//   the message and counts it;
// - its input keeps appending to a system exclusive message that never
//   ended, so one broken SysEx silences the input for good. Ours ends an
//   unfinished SysEx at the next status byte and drops it;
// - closing its port does not wait for its process callback, so deleting an
//   object right after closing it can free what the callback still uses.
//   Ours deactivates the client (which waits for the callback) first.
// The process callbacks allocate nothing and never wait.

#include "devices/MidiClients.h"

#include <memory>
#include <string>

// Neither opens anything yet (and so neither throws for want of a server).
std::unique_ptr<MidiInClient> NewJackMidiIn(const std::string& clientName);
std::unique_ptr<MidiOutClient> NewJackMidiOut(const std::string& clientName);
