#pragma once
// What a track strip asks of the panel that holds it: the strips' context
// menu, the "Delete Selected Track" items that follow the strips' focus, the
// deletion of its own track and its track's settings window. The track panel
// is the host; a strip knows no more of it than this.

class MidiCC;
class TrackSettingsDialog;
class Trigger;
class wxMenu;

class StripHost {
public:
    // "Add Trigger", "Add MidiCC", "Delete Track".
    virtual wxMenu& StripMenu() = 0;

    // A strip took the keyboard focus (true) or lost it (false).
    virtual void EnableDeleteItems(bool enabled) = 0;

    // Asks first, then deletes the track once the current events are over:
    // the strip that asks is the one that goes.
    virtual void DeleteTrackLater(int track) = 0;

    // The settings window of the strip's track, one for each kind of strip,
    // built hidden with the strip as parent and the title "Track <n>
    // Settings"; nullptr while the program has no settings windows of that
    // kind.
    virtual TrackSettingsDialog* MakeMidiCCDialog(MidiCC& strip) = 0;
    virtual TrackSettingsDialog* MakeTriggerDialog(Trigger& strip) = 0;

protected:
    ~StripHost() = default;
};
