#pragma once
// What a track's settings window is to its strip and to the track panel: a
// dialog that the strip builds hidden, then only shows and hides, retitles
// when the track's number changes and frees when it goes. Each kind of track
// has a window of its own; a kind that has nothing to do for a call leaves it
// as it is here.

#include <wx/dialog.h>

class TrackSettingsDialog : public wxDialog {
public:
    using wxDialog::wxDialog;

    // The record was given new values after the window was built (a kit read
    // into the track): the window shows them and makes them what Cancel
    // returns to.
    virtual void ReloadFromTrack() {}

    // A timing value the engine learned for this track: the retrigger time of
    // zone 0..2 or the wait time.
    virtual void ShowLearnedValue(int kind, int zone, int value) {
        (void)kind;
        (void)zone;
        (void)value;
    }
};
