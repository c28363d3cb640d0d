#pragma once
// What the track panel and its strips reach outside the tracks folder: the
// settings windows of the tracks, the main menu's "Delete Selected Track"
// item and the main panel's scroll bar. The program fills them when it
// builds the track panel; an empty hook means that part is not there, and
// the strips go on without it.

#include <functional>

class MidiCC;
class TrackSettingsDialog;
class Trigger;

struct TrackPanelHooks {
    // Build the settings window of a strip's track, one for each kind of
    // strip, hidden, with the strip as parent and the title "Track <n>
    // Settings". Empty while the program has no settings windows of that
    // kind: the strip's settings button then does nothing.
    std::function<TrackSettingsDialog*(MidiCC& strip)> makeMidiCCDialog;
    std::function<TrackSettingsDialog*(Trigger& strip)> makeTriggerDialog;
    bool HasSettingsDialogs() const { return makeMidiCCDialog || makeTriggerDialog; }

    // The main menu's "Delete Selected Track" follows the strips' focus.
    std::function<void(bool enabled)> enableMainMenuDelete;

    // Live mode: builds the program's windows that live mode builds
    // ahead (the options and piano windows), hidden, before the tracks'
    // settings windows; called while the waiting window shows.
    std::function<void()> preloadMainWindows;

    // Fits the main panel's scroll bar to the number of tracks and copies its
    // offset back into the track panel.
    std::function<void()> updateScrollBar;
};
