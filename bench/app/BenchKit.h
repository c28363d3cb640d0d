#pragma once
// The program's working folder as a drummer leaves it for a gig: a kit of
// 100 Trigger tracks loaded at start-up, Live Mode on or off, the chosen MIDI
// ports, no splash screen and no version notes. Written with the program's
// own writers.

#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "storage/KitFile.h"
#include "storage/MainDataFile.h"
#include "tests/support/OnePixelBitmap.h"

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

struct BenchKitOptions {
    int tracks = TrackStore::MAX_TRACKS;
    bool liveMode = false;
    std::vector<std::string> midiInputs, midiOutputs;
};

// Writes "Kits/Bench.kvd" and "KOV.dat" into `folder`; false with `error` set
// when a file could not be written.
inline bool WriteBenchKit(const std::string& folder, const BenchKitOptions& options,
                          std::string* error) {
    ::mkdir((folder + "/Kits").c_str(), 0755);
    const std::string picture = folder + "/Pad.bmp";
    std::ofstream(picture, std::ios::binary) << OnePixelBitmap();
    TrackStore kit;
    kit.SetOptionDefaults();
    for (int track = 1; track <= options.tracks; ++track) {
        kit.AddTriggerTrack();
        kit.tracks[track].name = "Pad " + std::to_string(track);
        kit.tracks[track].inputId[0] = INPUT_ID_MIDI + 20 + track;
        kit.tracks[track].imagePath = picture;
    }
    if (!KitFile::Write(kit, folder + "/Kits/Bench.kvd", error)) return false;

    MainDataRecord record;
    record.splashScreen = 0;
    record.showVersionNotes = 0;
    record.frameX = 20, record.frameY = 30;
    record.liveMode = options.liveMode ? 1 : 0;
    record.midiInputs = options.midiInputs;
    record.midiOutputs = options.midiOutputs;
    record.startupFolder = folder + "/Kits";
    record.startupFile = "Bench.kvd";
    record.samplesFolder = folder + "/Samples";
    return WriteMainDataFile(folder + "/KOV.dat", record, "0.521", error);
}
