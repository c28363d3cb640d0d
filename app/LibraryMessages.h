#pragma once
// What the sound libraries say on their own: ALSA and JACK print every failed
// probe of a missing card or server on stderr, dozens of lines at each start
// on a machine without them. None of it is about a drummer's hits, so none
// of it goes to the status log: their error and info output is caught here
// and printed on the terminal only when KORVADIN_DEBUG=1 asks for it.

namespace LibraryMessages {

// Longest line printed, in bytes; longer ones are cut.
constexpr int MAX_LINE_BYTES = 256;

// Routes ALSA's and JACK's own messages here. Call before any device layer
// opens its library.
void Install();

// One library line: on stderr with KORVADIN_DEBUG, else dropped (any thread).
void Report(const char* line);

// KORVADIN_DEBUG is set to something other than "0".
bool DebugOutputWanted();

}  // namespace LibraryMessages
