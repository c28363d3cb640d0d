#pragma once
// One running sequence started by a hit on a zone in sequence mode: the
// events of its file, where they go, and its own clock. Owned by the
// playback timer once added.

#include <string>
#include <vector>

#include "playback/SeqEvent.h"
#include "playback/Stopwatch.h"

class MidiOutput;

class SeqPlayer {
public:
    SeqPlayer(MidiOutput* outputs, std::string path, int meterTrack, bool allowOverlap,
              std::vector<SeqEvent> events, Stopwatch::Source now = Stopwatch::SteadyMilliseconds)
        : events(std::move(events)),
          outputs(outputs),
          meterTrack(meterTrack),
          path(std::move(path)),
          allowOverlap(allowOverlap),
          clock(std::move(now)) {}

    std::vector<SeqEvent> events;
    MidiOutput* outputs;
    int meterTrack;  // track whose strip meter follows the events; 0 none
    std::string path;
    bool allowOverlap;
    Stopwatch clock;
    int nextEvent = 0;
};

// The status log's Output line of one sequence event, and the three bytes it
// is made of (both data bytes even for the kinds whose message carries one).
std::string SeqStatusLine(const SeqEvent& event);
std::vector<unsigned char> SeqStatusBytes(const SeqEvent& event);
