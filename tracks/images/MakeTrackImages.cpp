// Writes the pictures of new tracks into the folder given on the command
// line (the "Images" folder beside the program), at build time.
#include "tracks/images/TrackImages.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Images folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    ::mkdir(folder.c_str(), 0755);
    if (!TrackImages::WriteBmp(folder + "/Snare.bmp", TrackImages::Snare()) ||
        !TrackImages::WriteBmp(folder + "/HiHat.bmp", TrackImages::HiHat())) {
        std::fprintf(stderr, "cannot write the track pictures into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
