#include "engine/TrackStore.h"

#include "engine/ExecutableFolder.h"
#include "engine/MessageService.h"
#include "engine/Process.h"
#include "engine/TrackStoreView.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// Used while no view is installed: headless.
TrackStoreView headlessView;

// Slot 1 of the threshold tables starts at the middle of the MIDI range.
constexpr int DEFAULT_SLOT_THRESHOLD = 63;

}  // namespace

TrackStore::TrackStore()
    : tracks(MAX_TRACKS + 1),
      trackCount(0),
      selectedTrack(0),
      meters(false),
      liveMode(false),
      mouseSensitivity(0),
      midiThru(false),
      midiInputChannels{},
      retriggerSafty(0),
      retriggerThreshold(0),
      flamAdjustment(0),
      rollAdjustment(0),
      view(&headlessView) {}

void TrackStore::SetView(TrackStoreView* newView) {
    view = newView ? newView : &headlessView;
}

void TrackStore::ShowMessage(const std::string& text) {
    if (messages) messages->Show("Message", text, MessageService::CENTRED);
}

void TrackStore::SetOptionDefaults() {
    meters = true;
    liveMode = false;
    mouseSensitivity = 10;
    midiThru = false;
    std::fill(std::begin(midiInputChannels), std::end(midiInputChannels), true);
    retriggerSafty = 5;
    retriggerThreshold = 150;
    flamAdjustment = 5;
    rollAdjustment = 15;
}

bool TrackStore::AppendTrack(int kind, const char* name, const char* image) {
    if (trackCount >= MAX_TRACKS) {
        ShowMessage("You have reached the maximum allowed tracks.  100");
        return false;
    }
    // The new track is filled in its slot before the lock is taken: the
    // engine reads only tracks 1 to trackCount, and only the GUI thread adds
    // and deletes, so nobody else looks at the slot until trackCount counts
    // it. Its rings are made here too: the engine never waits for the
    // allocator.
    const int j = trackCount + 1;
    TrackRecord& record = tracks[j];
    record.Reset();
    record.MakeHistoryRings();
    record.x = j == 1 ? 0 : tracks[j - 1].x + STRIP_WIDTH;
    record.y = 0;
    record.name = name;
    record.imagePath = ExecutableFolder() + image;
    if (kind == TRACK_TRIGGER) {
        for (int zone = 0; zone < TrackRecord::ZONES; ++zone) {
            // Tracks past 92 would get notes above 127: they stay on the top note.
            record.midiNote[zone] = std::min(j + FIRST_TRACK_NOTE_OFFSET, 127);
            record.basicOutput[zone] = true;
            for (int slot = 0; slot < 2; ++slot) {
                record.alternatingEnabled[zone][slot] = true;
                record.ccControlEnabled[zone][slot] = true;
                record.velocityControlEnabled[zone][slot] = true;
            }
            record.ccControlThresholds[zone][0] = DEFAULT_SLOT_THRESHOLD;
            record.velocityControlThresholds[zone][0] = DEFAULT_SLOT_THRESHOLD;
            for (int i = 0; i < TrackRecord::CURVE_SIZE; ++i) record.velocityCurve[zone][i] = i + 1;
            record.curvePoints[zone] = {{0, 200}, {250, 0}};
        }
        record.zoneControlEnabled[0] = true;
        record.zoneControlEnabled[1] = true;
        record.zoneControlThresholds[0] = DEFAULT_SLOT_THRESHOLD;
    }
    record.type = kind;
    record.number = j;
    std::lock_guard<std::mutex> hold(Process::engineLock);
    trackCount = j;
    return true;
}

void TrackStore::AddTriggerTrack() {
    if (!AppendTrack(TRACK_TRIGGER, "Trigger", "/Images/Snare.bmp")) return;
    view->CreateStrip(*this, trackCount);
    view->SetStripMeter(*this, trackCount, 100);
    view->RefreshPanel();
    view->UpdateScrollBar(trackCount);
}

void TrackStore::AddMidiCCTrack() {
    if (!AppendTrack(TRACK_MIDICC, "MidiCC", "/Images/HiHat.bmp")) return;
    view->CreateStrip(*this, trackCount);
    view->UpdateScrollBar(trackCount);
    view->SetStripMeter(*this, trackCount, 1);
}

namespace {

// A retrigger-time or wait-time learn times a track by its number: a later
// track moves down with its record, the deleted one stops being timed.
// Called with the engine lock held.
void FollowDeletedTrackInTimingLearn(int deleted) {
    const auto follow = [deleted](bool& on, int& learnTrack) {
        if (!on) return;
        if (learnTrack == deleted) {
            on = false;
            learnTrack = 0;
        } else if (learnTrack > deleted) {
            learnTrack -= 1;
        }
    };
    follow(Process::retriggerLearn, Process::retriggerLearnTrack);
    if (!Process::retriggerLearn) Process::retriggerLearnZone = 0;
    follow(Process::waitTimeLearn, Process::waitTimeLearnTrack);
}

}  // namespace

void TrackStore::DeleteTrack(int track, bool ask) {
    if (ask &&
        !(messages && messages->Ask("Delete?", "Are you sure you want to delete this track ?",
                                    MessageService::ON_TOP | MessageService::CENTRED)))
        return;
    if (track < 1 || track > trackCount) {
        ShowMessage("Error: attempting to delete a track that does not exist");
        return;
    }
    view->DestroyStrip(*this, track);
    int lastTrack;
    {
        std::lock_guard<std::mutex> hold(Process::engineLock);
        lastTrack = trackCount;
        // Every later track moves down one slot with all its state and
        // rings; the deleted record goes to the freed last slot.
        tracks.Remove(track, lastTrack);
        for (int moved = track; moved < lastTrack; ++moved) {
            tracks[moved].x -= STRIP_WIDTH;
            tracks[moved].number -= 1;
        }
        trackCount = lastTrack - 1;
        if (Process::trackStore == this) FollowDeletedTrackInTimingLearn(track);
    }
    // The engine no longer sees the last slot: it is reset and the deleted
    // track's rings freed without the lock.
    tracks[lastTrack].Reset();
    tracks[lastTrack].positionHistory = HistoryRing();
    tracks[lastTrack].velocityHistory = HistoryRing();
    // The strips follow their records once the engine may run again.
    for (int moved = track; moved < lastTrack; ++moved) {
        if (view->MoveStrip(*this, moved)) selectedTrack = moved;
    }
    view->UpdateScrollBar(trackCount);
}

void TrackStore::DeleteAllTracks() {
    while (trackCount > 0) DeleteTrack(trackCount, false);
}

void TrackStore::SwapTracksWith(TrackStore& scratch) {
    Process::Edit([&] {
        std::swap(tracks, scratch.tracks);
        trackCount = scratch.trackCount;
        selectedTrack = 0;
        scratch.trackCount = 0;
        scratch.selectedTrack = 0;
    });
}
