#pragma once
// The MIDI layer's own JACK back end. Why not the library's:
// - making one of the library's JACK objects opens and activates a JACK
//   client at once, whatever the object is then used for; each client is a
//   change of the server's graph, slow on a busy server and stuck on a
//   frozen one, and each active client is a thread the server wakes every
//   period. Ours share one client among all objects (JackMidiHub.h), opened
//   when an object first lists or opens a port and running while a port is
//   open;
// - its output send waits, spinning, for room in its buffer; once the server
//   stops that buffer never empties and the send never returns. Ours drops
//   the message and counts it;
// - its input keeps appending to a system exclusive message that never
//   ended, so one broken SysEx silences the input for good. Ours ends an
//   unfinished SysEx at the next status byte and drops it;
// - closing its port does not wait for its process callback, so deleting an
//   object right after closing it can free what the callback still uses.
//   Ours returns once the callback no longer uses the port, and the other
//   ports on the client carry on meanwhile.
// The process callbacks allocate nothing and never wait.

#include "devices/MidiClients.h"

#include <memory>
#include <string>

// Neither opens anything yet (and so neither throws for want of a server).
// The client takes `clientName` from the object that first lists or opens a
// port while no client is open; port
// names the client holds already get a number (" 2", " 3", ...).
std::unique_ptr<MidiInClient> NewJackMidiIn(const std::string& clientName);
std::unique_ptr<MidiOutClient> NewJackMidiOut(const std::string& clientName);
