#pragma once
// The pictures a new track shows in its strip, "Snare.bmp" for a Trigger track
// and "HiHat.bmp" for a MidiCC track in the "Images" folder beside the
// program: drawn by the program's build, 60 x 60 pixels on magenta, the
// colour the picture tile leaves transparent. No window system is needed.

#include <cstdint>
#include <string>
#include <vector>

namespace TrackImages {

constexpr int SIZE = 60;

struct Rgb {
    uint8_t red, green, blue;
};

// SIZE x SIZE pixels, row by row from the top.
std::vector<Rgb> Snare();
std::vector<Rgb> HiHat();

// A 24-bit Windows BMP file of SIZE x SIZE pixels; false when it cannot be written.
bool WriteBmp(const std::string& path, const std::vector<Rgb>& pixels);

}  // namespace TrackImages
