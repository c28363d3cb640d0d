#pragma once
// Reading the system's port names through a client object, and finding
// which of them this program has just made itself.

#include "devices/MidiClients.h"

#include <string>
#include <vector>

// Every port's name in port order. A name that cannot be read is left out
// (the error is printed) and the walk goes on. The port count itself may
// throw.
std::vector<std::string> ListPortNames(MidiClient& client);

// Closes the object's port; a failure is printed, never thrown.
void ClosePortQuietly(MidiClient& client);

// The names in `after` that `before` does not hold (counted, so one of two
// equal names can be new) and whose port part is one of `portNames`
// ("client:port" on JACK, "client:port c:p" on ALSA).
std::vector<std::string> NewPortNames(const std::vector<std::string>& before,
                                      const std::vector<std::string>& after,
                                      const std::vector<std::string>& portNames);
