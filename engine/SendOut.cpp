// The last step of every chain: one finished MIDI message to the MIDI
// outputs first, then to the recording and scoring hooks, the track's meter
// and the status log's Output list. Output lines made elsewhere (the
// sequence output's) join the engine's here too.

#include "engine/EngineOutlet.h"
#include "engine/MidiOutput.h"
#include "engine/PlaybackTaps.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"

namespace {

void PostMeterLevel(const TrackStore& store, int data2) {
    const int track = Process::currentTrack;
    if (!store.meters || track < 1 || track > store.trackCount)
        return;  // record 0 (MIDI thru) has no strip
    const int level = data2 * 100 / 127;
    const int type = store.tracks[track].type;
    if ((type == TRACK_TRIGGER && data2 >= 1 && data2 <= 127) || type == TRACK_MIDICC)
        Process::outlet->PostMeterLevel(track, level);
}

}  // namespace

void Process::SendOut(std::vector<unsigned char>& out) {
    if (suppressSend) {
        suppressSend = false;
        return;
    }
    if (out.size() < 3) return;  // every message that leaves the engine has three bytes
    TrackStore& store = *trackStore;
    if (midiOutput != nullptr) midiOutput->Send(out);

    PlaybackTaps& taps = *playbackTaps;
    if (taps.IsSequencerRecording()) taps.SequencerRecord(out);
    // The media hooks see the producing track's drum type as the note.
    const int track = currentTrack >= 0 && currentTrack <= store.trackCount ? currentTrack : 0;
    if (taps.IsPlayerScoring()) {
        out[1] = DataByte(store.tracks[track].drumType & 0xFF);
        taps.PlayerScore(out);
    }
    if (taps.IsEditorRecording()) {
        out[1] = DataByte(store.tracks[track].drumType & 0xFF);
        taps.EditorRecord(out);
    }

    const double latency = Now() - sendStartTime;
    PostMeterLevel(store, out[2]);
    if (outlet->IsStatusLogShown()) outlet->PostLine(EngineLine::Output(out, latency));
}

std::string Process::OutputLine(const std::vector<unsigned char>& out) {
    return EngineLineText(EngineLine::Output(out));
}

void Process::PostLines(EngineOutlet& target, const EngineLine* lines, size_t count) {
    std::lock_guard<std::mutex> hold(engineLock);
    for (size_t i = 0; i < count; ++i) target.PostLine(lines[i]);
}
