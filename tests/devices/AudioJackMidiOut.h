#pragma once
// The engine's MIDI out for audio tests and benchmarks: one RtMidi JACK output
// wired to a given destination port (the probe's receiver).
#include <rtmidi/RtMidi.h>

#include <string>
#include <vector>

#include "engine/MidiOutput.h"

class AudioJackMidiOut : public MidiOutput {
 public:
  AudioJackMidiOut(const std::string& client, const std::string& destination)
      : out(RtMidi::UNIX_JACK, client) {
    for (unsigned i = 0; i < out.getPortCount(); ++i)
      if (out.getPortName(i) == destination) out.openPort(i, "out");
  }
  void Send(std::vector<unsigned char>& m) override { out.sendMessage(&m); }
  bool Open() const { return out.isPortOpen(); }

 private:
  RtMidiOut out;
};
