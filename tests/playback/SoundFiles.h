#pragma once
// Sound files for the playback tests, written by the tests themselves: wave
// files through libsndfile, MP3 files through the LAME encoder, in a private
// folder that goes away with the fixture.

#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

// Interleaved frames of a sine with `period` frames (amplitude 0.5); each
// channel c is shifted by c quarter periods, so channels can be told apart.
std::vector<float> SineFrames(int frames, int channels, double period);
// A ramp whose every value is distinct: value i is i / count scaled to +-0.9.
std::vector<float> RampFrames(int frames, int channels);

bool WriteWave(const std::string& path, int rate, int channels, const std::vector<float>& values,
               int format = 0);  // 0: 32-bit float wave
bool WriteMp3(const std::string& path, int rate, int channels, const std::vector<float>& values);
