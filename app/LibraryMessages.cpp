#include "app/LibraryMessages.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace LibraryMessages {
namespace {

std::atomic<bool> debugOutput{false};

void ReportFormatted(const char* prefix, const char* format, va_list args) {
    if (!debugOutput) return;
    char line[MAX_LINE_BYTES];
    const int used = std::snprintf(line, sizeof line, "%s", prefix);
    if (used >= 0 && used < static_cast<int>(sizeof line))
        std::vsnprintf(line + used, sizeof line - used, format, args);
    Report(line);
}

// ALSA's error handler has the shape of its own default, which prints
// "ALSA lib file:line:(function) message".
void AlsaMessage(const char* file, int line, const char* function, int error, const char* format,
                 ...) {
    if (!debugOutput) return;
    char prefix[MAX_LINE_BYTES];
    std::snprintf(prefix, sizeof prefix, "ALSA lib %s:%d:(%s) ", file ? file : "?", line,
                  function ? function : "?");
    va_list args;
    va_start(args, format);
    ReportFormatted(prefix, format, args);
    va_end(args);
    if (error) {
        char reason[MAX_LINE_BYTES];
        std::snprintf(reason, sizeof reason, "ALSA lib %s: %s", function ? function : "?",
                      snd_strerror(error));
        Report(reason);
    }
}

void JackMessage(const char* text) {
    if (!debugOutput) return;
    char line[MAX_LINE_BYTES];
    std::snprintf(line, sizeof line, "JACK: %s", text ? text : "");
    Report(line);
}

}  // namespace

void Install() {
    debugOutput = DebugOutputWanted();
    snd_lib_error_set_handler(AlsaMessage);
    jack_set_error_function(JackMessage);
    jack_set_info_function(JackMessage);
}

bool DebugOutputWanted() {
    const char* debug = std::getenv("KORVADIN_DEBUG");
    return debug && *debug && std::strcmp(debug, "0") != 0;
}

void Report(const char* line) {
    if (!debugOutput) return;
    char cut[MAX_LINE_BYTES];
    std::snprintf(cut, sizeof cut, "%s", line);
    std::fprintf(stderr, "%s\n", cut);
}

}  // namespace LibraryMessages
