#pragma once
// What the sound libraries say on their own: ALSA and JACK print every failed
// probe of a missing card or server on stderr, dozens of lines at each start
// on a machine without them. Their error and info output is caught here
// instead: kept in a small buffer that the status log picks up, and copied to
// stderr only when KORVADIN_DEBUG=1 asks for it.

#include <functional>
#include <string>
#include <vector>

namespace LibraryMessages {

// Most lines kept until they are picked up; older ones give way.
constexpr int MAX_LINES = 64;
// Longest line kept, in bytes; longer ones are cut.
constexpr int MAX_LINE_BYTES = 256;

// Routes ALSA's and JACK's own messages here. Call before any device layer
// opens its library.
void Install();

// Keeps one library line (any thread; never waits, never allocates: a line
// that meets another being kept or picked up is dropped).
void Keep(const char* line);

// The lines kept since the last call, oldest first (GUI thread).
std::vector<std::string> TakePending();

// What is called after each line is kept (on the library's thread, with the
// kept lines locked: it must only post, e.g. wake the GUI thread); none by
// default. Once this returns, the notice set before is no longer called.
void SetKeptNotice(std::function<void()> notice);

// KORVADIN_DEBUG is set to something other than "0".
bool DebugOutputWanted();

}  // namespace LibraryMessages
