/*
 * Turns a track store into kit-file bytes and back. Writing builds the whole image in a ByteWriter
 * and hands it to one atomic save. Reading loads the file and parses it with a BoundedReader into
 * a scratch store the caller owns: each track is added by its stored type, then filled field by
 * field from the TrackFields table, keeping only the fields the file's version holds. Load swaps
 * the scratch tracks into the live store only when the result allows it, so a refused file never
 * touches the live tracks.
 */
#include "storage/KitFile.h"

#include "engine/Process.h"
#include "engine/TrackStoreView.h"
#include "storage/AtomicSave.h"
#include "storage/BoundedReader.h"
#include "storage/ByteWriter.h"
#include "storage/TrackFields.h"

#include <utility>

namespace {

// Files older than this stored the note-off switches unused: they all come on.
constexpr const char* NOTE_OFF_STORED_FROM = "0.431";
// A track block with every text empty and no curve points.
constexpr size_t EMPTY_BLOCK_BYTES = 9721;

KitReadResult Rejected(const std::string& reason) {
    KitReadResult result;
    result.status = KitReadResult::REJECTED;
    result.message = KIT_NOT_SUPPORTED_TEXT;
    result.reason = reason;
    return result;
}

KitReadResult Short() {
    KitReadResult result;
    result.status = KitReadResult::LOADED_SHORT;
    result.message = KIT_INCORRECT_SIZE_TEXT;
    return result;
}

// Reads the block of track j after its type; returns the name of the first
// field no kit can hold, or null.
const char* ReadBlock(BoundedReader& in, const std::string& version, TrackRecord& track) {
    const std::vector<TrackField>& fields = TrackFields();
    for (size_t i = 1; i < fields.size(); ++i) {  // row 0, the type, is already read
        const TrackField& field = fields[i];
        // Fields added after the file's version are skipped, so they keep the value a new track
        // starts with.
        if (!FieldPresentIn(field, version)) continue;
        ReadField(field, in, track);
        // A bad count rejects the file at once, naming this field.
        if (in.status() == BoundedReader::BAD_COUNT) return field.name;
        // Clamping comes before the range check, so only values that clamping cannot bring into
        // range reject the file.
        ClampField(field, track);
        if (!FieldInRange(field, track)) return field.name;
    }
    if (CompareVersions(version, NOTE_OFF_STORED_FROM) < 0)
        for (bool& flag : track.noteOff) flag = true;
    return nullptr;
}

}  // namespace

namespace KitFile {

std::vector<uint8_t> Image(const TrackStore& store, const std::string& version) {
    const std::string header = FileHeader(version);
    ByteWriter out;
    // This is an estimate only: the header twice with its counts, the track count, and for each
    // track an empty block plus 256 bytes for texts and points.
    out.Reserve(2 * (header.size() + 4) + 4 + store.trackCount * (EMPTY_BLOCK_BYTES + 256));
    out.WriteString(header);
    out.WriteInt32(store.trackCount);
    for (int j = 1; j <= store.trackCount; ++j) WriteStoredFields(store.tracks[j], out);
    out.WriteString(header);
    return out.Release();
}

bool Write(const TrackStore& store, const std::string& path, std::string* error,
           const std::string& version) {
    return SaveFileAtomically(path, Image(store, version), error);
}

KitReadResult Read(const std::string& path, TrackStore& scratch,
                   const std::string& runningVersion) {
    std::vector<uint8_t> bytes;
    KitReadResult result;
    if (!ReadFileBytes(path, bytes, MAX_KIT_BYTES, &result.message)) {
        result.status = KitReadResult::CANNOT_OPEN;
        return result;
    }
    return Parse(bytes, scratch, runningVersion);
}

KitReadResult Parse(const std::vector<uint8_t>& bytes, TrackStore& scratch,
                    const std::string& runningVersion) {
    scratch.DeleteAllTracks();
    scratch.selectedTrack = 0;
    BoundedReader in(bytes);
    const std::string header = in.ReadString();
    if (in.failed() || !CheckFileVersion(header, runningVersion)) return Rejected("header");
    // The version is whatever follows the prefix, for example "0.431" from "KOV 0.431".
    const std::string version = header.substr(std::string(FILE_HEADER_PREFIX).size());

    // A file cut off before its count reads 0 here, adds no tracks and ends as LOADED_SHORT at the
    // trailer.
    const int32_t count = in.ReadInt32();
    if (count < 0 || count > MAX_TRACKS) return Rejected("track count");
    for (int32_t j = 1; j <= count && !in.failed(); ++j) {
        const int32_t type = in.ReadInt32();
        if (in.failed()) break;
        if (type == TRACK_TRIGGER)
            scratch.AddTriggerTrack();
        else if (type == TRACK_MIDICC)
            scratch.AddMidiCCTrack();
        else
            return Rejected("type");
        // The track just added is slot j, since scratch was emptied at the start.
        if (const char* wrong = ReadBlock(in, version, scratch.tracks[j])) return Rejected(wrong);
    }
    const std::string trailer = in.ReadString();
    // A cut anywhere in the blocks stops the reader, so the trailer read fails too and the tracks
    // read so far are kept.
    if (in.failed() || trailer != header) return Short();
    KitReadResult result;
    result.status = KitReadResult::LOADED;
    return result;
}

KitReadResult Load(const std::string& path, TrackStore& live, const std::string& runningVersion) {
    TrackStore scratch;  // headless: the live view makes the strips after the swap
    KitReadResult result = Read(path, scratch, runningVersion);
    if (result.ShouldSwapIn()) ReplaceTracks(live, scratch);
    return result;
}

void ReplaceTracks(TrackStore& live, TrackStore& scratch) {
    live.DeleteAllTracks();
    live.SwapTracksWith(scratch);
    for (int j = 1; j <= live.trackCount; ++j) {
        live.view->CreateStrip(live, j);
        live.view->SetStripMeter(live, j, live.tracks[j].type == TRACK_TRIGGER ? 100 : 1);
    }
    live.view->RefreshPanel();
    live.view->UpdateScrollBar(live.trackCount);
}

}  // namespace KitFile
