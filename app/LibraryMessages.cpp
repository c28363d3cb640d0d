/*
 * Catches ALSA's and JACK's own messages as text lines. Install points both libraries' handlers
 * here, each handler prefixes and formats its text into one line and passes it to Keep, and Keep
 * writes the line into a fixed ring under a try-lock, then calls the kept notice. TakePending
 * copies the ring out, oldest first, and empties it.
 */
#include "app/LibraryMessages.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace LibraryMessages {
namespace {

// A ring of fixed lines: the libraries may call from their own threads.
struct Ring {
    std::mutex lock;
    std::array<std::array<char, MAX_LINE_BYTES>, MAX_LINES> lines{};
    // Slot of the oldest kept line; the next line goes to slot (first + count) % MAX_LINES.
    int first = 0;
    int count = 0;
    std::function<void()> keptNotice;
};

Ring& TheRing() {
    static Ring ring;
    return ring;
}

std::atomic<bool> debugOutput{false};

void KeepFormatted(const char* prefix, const char* format, va_list args) {
    char line[MAX_LINE_BYTES];
    // If the prefix fills the buffer or snprintf fails, the message text is left out and only the
    // cut prefix is kept.
    const int used = std::snprintf(line, sizeof line, "%s", prefix);
    if (used >= 0 && used < static_cast<int>(sizeof line))
        std::vsnprintf(line + used, sizeof line - used, format, args);
    Keep(line);
}

// ALSA's error handler has the shape of its own default, which prints
// "ALSA lib file:line:(function) message".
void AlsaMessage(const char* file, int line, const char* function, int error, const char* format,
                 ...) {
    char prefix[MAX_LINE_BYTES];
    std::snprintf(prefix, sizeof prefix, "ALSA lib %s:%d:(%s) ", file ? file : "?", line,
                  function ? function : "?");
    va_list args;
    va_start(args, format);
    KeepFormatted(prefix, format, args);
    va_end(args);
    // A nonzero error code becomes a second kept line holding snd_strerror's text.
    if (error) {
        char reason[MAX_LINE_BYTES];
        std::snprintf(reason, sizeof reason, "ALSA lib %s: %s", function ? function : "?",
                      snd_strerror(error));
        Keep(reason);
    }
}

void JackMessage(const char* text) {
    char line[MAX_LINE_BYTES];
    std::snprintf(line, sizeof line, "JACK: %s", text ? text : "");
    Keep(line);
}

}  // namespace

void Install() {
    // Read once here; lines kept before Install are never copied to stderr.
    debugOutput = DebugOutputWanted();
    snd_lib_error_set_handler(AlsaMessage);
    jack_set_error_function(JackMessage);
    jack_set_info_function(JackMessage);
}

bool DebugOutputWanted() {
    const char* debug = std::getenv("KORVADIN_DEBUG");
    return debug && *debug && std::strcmp(debug, "0") != 0;
}

void Keep(const char* line) {
    if (debugOutput) std::fprintf(stderr, "%s\n", line);
    Ring& ring = TheRing();
    std::unique_lock<std::mutex> held(ring.lock, std::try_to_lock);
    if (!held) return;
    // Full ring, e.g. first = 10 and count = 64: the line goes to slot 10 over the oldest, and
    // first moves to 11.
    const int slot = (ring.first + ring.count) % MAX_LINES;
    if (ring.count == MAX_LINES)
        ring.first = (ring.first + 1) % MAX_LINES;
    else
        ++ring.count;
    // Copies at most MAX_LINE_BYTES - 1 bytes plus the terminator.
    std::snprintf(ring.lines[slot].data(), MAX_LINE_BYTES, "%s", line);
    if (ring.keptNotice) ring.keptNotice();
}

void SetKeptNotice(std::function<void()> notice) {
    Ring& ring = TheRing();
    std::lock_guard<std::mutex> held(ring.lock);
    ring.keptNotice = std::move(notice);
}

std::vector<std::string> TakePending() {
    Ring& ring = TheRing();
    std::lock_guard<std::mutex> held(ring.lock);
    std::vector<std::string> lines;
    lines.reserve(ring.count);
    for (int i = 0; i < ring.count; ++i)
        lines.emplace_back(ring.lines[(ring.first + i) % MAX_LINES].data());
    // Resetting first to zero is allowed because no lines remain.
    ring.first = 0;
    ring.count = 0;
    return lines;
}

}  // namespace LibraryMessages
