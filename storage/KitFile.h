#pragma once
// Kit files (".kvd"): every stored setting of every track of a track store.
//
// Layout, little-endian, no gaps: the header (file string "KOV " + version),
// the int32 track count N, N track blocks (the fields of TrackFields.h in
// table order), then the header again as trailer. An empty kit is 30 bytes.
//
// How the kit commands use it (GUI thread only; never inside Process::Edit,
// as KitFile::ReplaceTracks swaps the tracks through it):
//
//   Save / Save As, after the file dialog (paths built with wxFileName):
//       std::string error;
//       const std::string path = folder + "/" + KitSaveFileName(name);
//       if (!KitFile::Write(*trackStore, path, &error))
//           ... show error; the old file is untouched; do NOT take the snapshot
//       else snapshot.Take(*trackStore);
//
//   Open / start-up kit, after the file dialog:
//       const std::string path = folder + "/" + KitLoadFileName(name);
//       KitReadResult result = KitFile::Load(path, *trackStore);
//       if (!result.message.empty()) ... message box with result.message, empty caption
//       if (result.ShouldSwapIn()) ... keep folder and name, snapshot.Take(*trackStore);
//
//   REJECTED leaves the live tracks, the kit's folder, file name and title as
//   they were; CANNOT_OPEN as well (result.message holds the file layer's
//   reason). The snapshot then stays too, so edits the user has not saved are
//   still asked about at exit. LOADED_SHORT is a file
//   cut short or with a damaged trailer: the tracks read are swapped in and
//   the message "The Data file is of incorrect size" is shown.
//
//   New:      trackStore->DeleteAllTracks(); trackStore->selectedTrack = 0;
//             snapshot.Take(*trackStore);
//   Modified: snapshot.IsModified(*trackStore)  (KitSnapshot.h)

#include "engine/TrackStore.h"
#include "storage/KitVersion.h"

#include <cstdint>
#include <string>
#include <vector>

// The message box texts of a kit load.
constexpr const char* KIT_NOT_SUPPORTED_TEXT = "This file is either not supported or corrupt";
constexpr const char* KIT_INCORRECT_SIZE_TEXT = "The Data file is of incorrect size";

struct KitReadResult {
    enum Status {
        LOADED,        // the whole file read and checked
        LOADED_SHORT,  // the file ends early or its trailer differs: what was read is kept
        REJECTED,      // unknown version or a value no kit can hold: nothing to keep
        CANNOT_OPEN,   // the file could not be read at all
    };
    Status status = CANNOT_OPEN;
    // Text for the message box; empty when the load went through unremarked.
    std::string message;
    // For a REJECTED file, what was wrong with it (for the log), e.g. "zoneCount".
    std::string reason;

    bool ShouldSwapIn() const { return status == LOADED || status == LOADED_SHORT; }
};

namespace KitFile {

// A kit file larger than this is not read: 100 tracks of full settings take
// about a megabyte, so only a wrong or hostile file comes near it.
constexpr size_t MAX_KIT_BYTES = 64u * 1024 * 1024;
constexpr int32_t MAX_TRACKS = TrackStore::MAX_TRACKS;

// The file image of tracks 1 to trackCount of the store.
std::vector<uint8_t> Image(const TrackStore& store,
                           const std::string& version = PROGRAM_FILE_VERSION);

// Saves the store's tracks atomically (AtomicSave.h). False with a message in
// error when the file could not be written; the old file is then untouched.
bool Write(const TrackStore& store, const std::string& path, std::string* error,
           const std::string& version = PROGRAM_FILE_VERSION);

// Reads a kit file into scratch, a headless store the caller owns (its tracks
// are deleted first). Tracks are added with TrackStore::AddTriggerTrack or
// AddMidiCCTrack, so every field the file lacks has a new track's value.
// Files of versions OLDEST_FILE_VERSION to runningVersion are read.
KitReadResult Read(const std::string& path, TrackStore& scratch,
                   const std::string& runningVersion = PROGRAM_FILE_VERSION);
// The same from bytes already in memory.
KitReadResult Parse(const std::vector<uint8_t>& bytes, TrackStore& scratch,
                    const std::string& runningVersion = PROGRAM_FILE_VERSION);

// Reads the file into a scratch store and, when ShouldSwapIn(), makes its
// tracks the live tracks with ReplaceTracks; otherwise live is untouched.
KitReadResult Load(const std::string& path, TrackStore& live,
                   const std::string& runningVersion = PROGRAM_FILE_VERSION);

// Makes the tracks of scratch the live tracks: the live strips go, the track
// records change places under the engine lock (a swap, no copy), then the
// new strips are made through the live store's view. Afterwards scratch
// holds empty records; selectedTrack of the live store is 0.
void ReplaceTracks(TrackStore& live, TrackStore& scratch);

}  // namespace KitFile
