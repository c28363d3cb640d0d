#pragma once
// A test bench for the sample bank: load, play, stop and unload the fixed
// files "Sound1.wav" and "Sound1.mp3" of the working folder, with the frames
// to hold in memory and the start position typed in. Closing hides it.

#include <wx/dialog.h>

class SamplePlayer;
class wxTextCtrl;

class DebugDialog : public wxDialog {
public:
    enum {
        ID_LOAD_WAV = 100,
        ID_PLAY_WAV = 101,
        ID_UNLOAD_WAV = 102,
        ID_LOAD_MP3 = 103,
        ID_PLAY_MP3 = 104,
        ID_UNLOAD_MP3 = 105,
        ID_WAV_FRAMES = 106,
        ID_WAV_POSITION = 107,
        ID_MP3_FRAMES = 108,
        ID_MP3_POSITION = 109,
        ID_STOP_WAV = 110,
        ID_STOP_MP3 = 111
    };
    static constexpr const char* WAV_FILE = "Sound1.wav";
    static constexpr const char* MP3_FILE = "Sound1.mp3";

    DebugDialog(SamplePlayer& player, const wxString& executablePath);

private:
    void OnButton(wxCommandEvent& event);
    // The number typed into a field; false (with the message shown) when it
    // is not one the bank takes.
    bool FramesFrom(int field, int& frames);
    bool PositionFrom(int field, int& position);

    SamplePlayer& player;
};
