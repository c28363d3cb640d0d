#pragma once
// The step sequencer window: records every MIDI message the engine sends
// while "Record" is on, shows the take on its time grid, plays it back to the
// MIDI outputs and saves it as a sequence file. Closing it hides it; the main
// panel deletes it.
//
// Playback keeps time on the window's own playback thread (every millisecond
// of the monotonic clock while playing or recording), which sends every event
// as it falls due; the grid follows on the GUI clock at the screen's rate.

#include <wx/dialog.h>

#include <memory>
#include <string>

#include "playback/PlaybackThread.h"
#include "playback/SequencerState.h"
#include "widgets/GuiClock.h"

class Grid;
class MidiOutput;
class TapSlots;
class SequencerDialog;
class wxScrollBar;
class wxScrollEvent;

// The sequencer's timer while playing or recording: the window's playback
// thread steps the sequence (and sends what falls due); on the GUI clock the
// window repaints once a screen frame.
class PTimer {
public:
    PTimer(SequencerDialog& owner, GuiClock& clock);
    void Start();
    void Stop();
    bool IsRunning() const { return subscription != nullptr; }
    // The GUI step, every tick of the GUI clock while running.
    void Notify(ClockMillis now);

private:
    SequencerDialog& owner;
    GuiClock& clock;
    std::unique_ptr<ClockSubscription> subscription;
    ClockMillis lastFrame = 0;
    int frameMs;  // the screen's frame period
    // Last member: the thread ends before what its steps use.
    PlaybackThread playback;
};

class SequencerDialog : public wxDialog {
public:
    enum {
        ID_GRID = 100,
        ID_SCROLL = 101,
        ID_PLAY = 102,
        ID_STOP = 103,
        ID_RECORD = 104,
        ID_TO_START = 105,
        ID_BACK = 106,
        ID_FORWARD = 107,
        ID_SAVE = 108,
        ID_CLEAR = 109
    };
    static constexpr int MOVE_MS = 200;  // what "<<" and ">>" move the playhead

    // `outputs` receives the played events; `taps` is where the engine's
    // recording reaches this window (may be null); `folder` is where sequences
    // are saved, with a trailing separator.
    // `now` is the monotonic clock that recording and playback keep time by
    // (tests step their own).
    SequencerDialog(wxWindow* parent, GuiClock& clock, MidiOutput* outputs, TapSlots* taps,
                    const std::string& folder,
                    Stopwatch::Source now = Stopwatch::SteadyMilliseconds);
    ~SequencerDialog() override;

    SequencerState& State() { return state; }
    int ScrollOffset() const { return scrollOffset; }
    Grid* GetGrid() const { return grid; }
    const std::string& Folder() const { return folder; }
    const std::string& FileName() const { return fileName; }
    bool TimerRunning() const { return timer.IsRunning(); }
    // Pictures of the grid asked for by the timer so far (tests).
    unsigned long FramesShown() const { return framesShown; }

    // The playback thread's step: the playhead follows the clock and every
    // event due is sent. False once neither playing nor recording.
    bool PlaybackStep();
    // The GUI's step once a screen frame: the view follows the playhead, the
    // grid repaints; the timer stops once playback has ended.
    void TimerStep();
    // Stops the transport and moves the playhead to a grid position (a click).
    void LocateAt(int x);
    void SaveSequence();
    void LoadSequence();
    void UpdateView();

private:
    void OnButton(wxCommandEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnClose(wxCloseEvent& event);
    void StopTransport();
    void KeepPlayheadInView();
    void ScrollTo(int offset);

    SequencerState state;
    std::vector<SeqEvent> due;  // playback thread: the events of one step
    MidiOutput* outputs;
    TapSlots* taps;
    std::string folder;
    std::string fileName;
    int scrollOffset = 0;
    unsigned long framesShown = 0;
    Grid* grid = nullptr;
    wxScrollBar* scrollBar = nullptr;
    PTimer timer;
};

// The folder sequences are saved in: "Sequencer" beside the executable.
std::string DefaultSequencerFolder();
