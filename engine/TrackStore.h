#pragma once
// The kit: up to 100 tracks numbered from 1, the number of tracks, the
// selected track and the kit-wide options that the engine reads. The program
// owns the live store; the kit commands keep a snapshot of it that tells
// whether the kit changed.

#include "engine/TrackRecord.h"
#include "engine/TrackSlots.h"

#include <cstdint>
#include <string>

class TrackStoreView;
class MessageService;

class TrackStore {
public:
    static constexpr int MAX_TRACKS = 100;
    static constexpr int STRIP_WIDTH = 82;  // strips sit side by side in the track panel
    // Track 1 plays note 36, the first drum note of the General MIDI map.
    static constexpr int FIRST_TRACK_NOTE_OFFSET = 35;
    // The note a kit may store for a track: track j's first note is j + 35,
    // so a full kit holds notes up to 135. What is sent is capped at 127.
    static constexpr int HIGHEST_STORED_NOTE = MAX_TRACKS + FIRST_TRACK_NOTE_OFFSET;

    TrackStore();
    ~TrackStore() = default;
    TrackStore(const TrackStore&) = delete;
    TrackStore& operator=(const TrackStore&) = delete;

    // The windows of the store; nullptr restores the headless default.
    void SetView(TrackStoreView* newView);
    // Where the store's message box and question go; nullptr: nowhere, and
    // every question is answered "No", so nothing is deleted without asking.
    void SetMessages(MessageService* service) { messages = service; }

    void AddTriggerTrack();
    void AddMidiCCTrack();
    void DeleteTrack(int track, bool ask);
    void DeleteAllTracks();
    // A kit swap: this store takes the tracks of `scratch` (a store read apart
    // from the engine) in one step under the engine lock and selects none;
    // `scratch` is left holding no track. The caller makes the strips after.
    void SwapTracksWith(TrackStore& scratch);

    // The option values the main data file uses when it lacks them.
    void SetOptionDefaults();

    TrackSlots tracks;  // 101 records; track j in element j, element 0 stays empty
    int32_t trackCount;
    int32_t selectedTrack;
    bool meters;
    bool liveMode;
    int32_t mouseSensitivity;
    bool midiThru;
    bool midiInputChannels[17];  // by MIDI channel 1..16; element 0 is not a channel
    int32_t retriggerSafty;
    int32_t retriggerThreshold;
    int32_t flamAdjustment;
    int32_t rollAdjustment;
    TrackStoreView* view;  // never null
    MessageService* messages = nullptr;

private:
    // Appends a track of the given kind; false at the limit (message shown).
    // The new record and its rings are made before the engine lock is taken.
    bool AppendTrack(int kind, const char* name, const char* image);
    void ShowMessage(const std::string& text);
};
