/*
 * Implements the sequencer window and its two-clock timer. Buttons and grid clicks drive the
 * SequencerState transport; Play and Record start the PTimer, which wakes a playback thread whose
 * step advances the state and sends due events to the MIDI outputs, and subscribes to the GUI
 * clock to repaint the grid once per screen frame. The scroll offset is shared by the grid (read
 * through a callback), the scroll bar and the playhead-follow logic. The state is handed to the
 * tap slots at the end of construction and taken back in the destructor after the timer and the
 * transport are stopped.
 */
#include "playback/gui/SequencerDialog.h"

#include <cstdlib>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/scrolbar.h>

#include "engine/ExecutableFolder.h"
#include "engine/MidiOutput.h"
#include "playback/TapSlots.h"
#include "playback/gui/Grid.h"
#include "widgets/ModalService.h"
#include "widgets/ScreenFrame.h"
#include "widgets/WindowManagerRole.h"

namespace {

// One transport button: its command id, caption and horizontal place; all of them sit on one row
// below the grid.
struct TransportButton {
    int id;
    const char* label;
    int x;  // offset from the grid's left edge
};
// Buttons are 50 pixels apart; the empty slot at 300 keeps Save and Clear apart from the transport
// buttons.
const TransportButton BUTTONS[] = {
    {SequencerDialog::ID_TO_START, "|<", 0},     {SequencerDialog::ID_BACK, "<<", 50},
    {SequencerDialog::ID_PLAY, "Play", 100},     {SequencerDialog::ID_STOP, "Stop", 150},
    {SequencerDialog::ID_RECORD, "Record", 200}, {SequencerDialog::ID_FORWARD, ">>", 250},
    {SequencerDialog::ID_SAVE, "Save", 350},     {SequencerDialog::ID_CLEAR, "Clear", 400},
};

// How far the view moves during playback before the thumb follows.
constexpr int THUMB_STEP_MS = 20;

}  // namespace

// frameMs holds the default period until a Start subscribes and reads the screen's period; the
// playback thread's step is the owner's PlaybackStep.
PTimer::PTimer(SequencerDialog& owner, GuiClock& clock)
    : owner(owner),
      clock(clock),
      frameMs(DEFAULT_FRAME_MS),
      playback([&owner] { return owner.PlaybackStep(); }) {}

// The playback thread is woken on every call, but the GUI clock subscription is made only when
// none exists, so a second Start keeps the current frame period and last-frame time.
void PTimer::Start() {
    playback.Wake();
    if (subscription) return;
    frameMs = ScreenFrameMs(&owner);
    lastFrame = clock.Now();
    subscription =
        std::make_unique<ClockSubscription>(clock, [this](ClockMillis now) { Notify(now); }, frameMs);
}

void PTimer::Stop() {
    subscription.reset();
}

void PTimer::Notify(ClockMillis now) {
    // Playback has ended (or was stopped): the last picture, then rest.
    if (!owner.State().IsRunning()) {
        Stop();
        owner.TimerStep();
        return;
    }
    // Ticks closer than one frame period are dropped: with frameMs 16 and lastFrame 1000, a tick
    // at 1010 is ignored and one at 1016 repaints and becomes the new lastFrame.
    if (now - lastFrame < frameMs) return;
    lastFrame = now;
    owner.TimerStep();
}

// Builds the executable's folder plus "Sequencer" with a trailing separator, as the dialog's
// folder parameter expects; the folder is created only when a sequence is saved.
std::string DefaultSequencerFolder() {
    wxFileName folder = wxFileName::DirName(wxString::FromUTF8(ExecutableFolder()));
    folder.AppendDir("Sequencer");
    return folder.GetPath(wxPATH_GET_SEPARATOR).utf8_string();
}

SequencerDialog::SequencerDialog(wxWindow* parent, GuiClock& clock, MidiOutput* midiOutputs,
                                 TapSlots* sequenceTaps, const std::string& saveFolder,
                                 Stopwatch::Source now)
    : wxDialog(parent, wxID_ANY, "Sequencer", wxDefaultPosition, wxSize(700, 500),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER),
      // On the monotonic clock the playback thread steps by, not the GUI's.
      state(std::move(now)),
      outputs(midiOutputs),
      taps(sequenceTaps),
      folder(saveFolder),
      timer(*this, clock) {
    // A tool window: minimised alone, not with the main window.
    WindowManagerRole::StandAlone(*this);
    SetBackgroundColour(wxColour(90, 90, 90));
    // The grid reads the scroll offset through the first callback and reports clicks through the
    // second, so grid, bar and LocateAt all use this dialog's scrollOffset.
    grid = new Grid(this, state, {[this] { return scrollOffset; }, [this](int x) { LocateAt(x); }},
                    ID_GRID, wxPoint(60, 10), wxSize(630, 400));
    scrollBar =
        new wxScrollBar(this, ID_SCROLL, wxPoint(60, 410), wxSize(630, 20), wxSB_HORIZONTAL);
    // The transport buttons are 40 pixels wide: a small font keeps "Record" whole.
    const wxFont small = wxSMALL_FONT->Smaller();
    for (const TransportButton& b : BUTTONS)
        (new wxButton(this, b.id, b.label, wxPoint(60 + b.x, 440), wxSize(40, 30)))->SetFont(small);
    Bind(wxEVT_BUTTON, &SequencerDialog::OnButton, this);
    // Every kind of scroll event goes to OnScroll, which takes the bar's new position as the
    // offset.
    scrollBar->Bind(wxEVT_SCROLL_THUMBTRACK, &SequencerDialog::OnScroll, this);
    scrollBar->Bind(wxEVT_SCROLL_CHANGED, &SequencerDialog::OnScroll, this);
    scrollBar->Bind(wxEVT_SCROLL_LINEUP, &SequencerDialog::OnScroll, this);
    scrollBar->Bind(wxEVT_SCROLL_LINEDOWN, &SequencerDialog::OnScroll, this);
    scrollBar->Bind(wxEVT_SCROLL_PAGEUP, &SequencerDialog::OnScroll, this);
    scrollBar->Bind(wxEVT_SCROLL_PAGEDOWN, &SequencerDialog::OnScroll, this);
    scrollBar->Bind(wxEVT_SCROLL_TOP, &SequencerDialog::OnScroll, this);
    scrollBar->Bind(wxEVT_SCROLL_BOTTOM, &SequencerDialog::OnScroll, this);
    Bind(wxEVT_SIZE, &SequencerDialog::OnSize, this);
    Bind(wxEVT_CLOSE_WINDOW, &SequencerDialog::OnClose, this);
    CentreOnScreen();
    // Lays out the grid, bar and buttons for the initial size and sets the bar's range to the
    // sequence end.
    UpdateView();
    // Done last, once the state and the view exist; from here on the engine can record into this
    // state.
    if (taps != nullptr) taps->SetSequencer(&state);
}

SequencerDialog::~SequencerDialog() {
    // The GUI subscription ends first, then the transport, and only then is the state taken out of
    // the tap slot.
    timer.Stop();
    state.Stop();
    // Once the slot is empty no send-out is inside the hook, so none can
    // reach this window's state once it is gone.
    if (taps != nullptr) taps->SetSequencer(nullptr);
}

void SequencerDialog::UpdateView() {
    const wxSize outer = GetSize();
    const wxPoint gridAt = grid->GetPosition();
    // The grid leaves 85 pixels of width and 100 of height for the margins, the bar and the
    // buttons, and is never smaller than 1 x 1; at the initial 700 x 500 it is 615 x 400.
    const int gridWidth = std::max(outer.x - 85, 1);
    const int gridHeight = std::max(outer.y - 100, 1);
    grid->SetSize(gridWidth, gridHeight);
    // The grid starts at y 10, so a bar at gridHeight + 11 starts one pixel below the grid's
    // bottom edge; the buttons follow at gridHeight + 30.
    scrollBar->SetSize(gridAt.x, gridHeight + 11, gridWidth, 15);
    // The range is the sequence end and the thumb the grid width less 100 (at least 1); position
    // and page size keep their current values.
    scrollBar->SetScrollbar(scrollBar->GetThumbPosition(), std::max(gridWidth - 100, 1),
                            state.SequenceEnd(), scrollBar->GetPageSize());
    for (const TransportButton& b : BUTTONS)
        if (wxWindow* button = FindWindow(b.id)) button->Move(gridAt.x + b.x, gridHeight + 30);
    grid->Refresh();
}

void SequencerDialog::StopTransport() {
    state.Stop();
    timer.Stop();
}

// Keeps the offset and the thumb together; the caller repaints.
void SequencerDialog::ScrollTo(int offset) {
    scrollOffset = offset;
    scrollBar->SetThumbPosition(offset);
}

void SequencerDialog::KeepPlayheadInView() {
    // The bar is touched only when FollowPlayhead asks for a different offset.
    const int offset = FollowPlayhead(state.Playhead(), scrollOffset, grid->GetSize().x);
    if (offset != scrollOffset) ScrollTo(offset);
}

void SequencerDialog::OnButton(wxCommandEvent& event) {
    // Play and Record return at once because the timer repaints from then on; Stop and the locate
    // buttons fall through to UpdateView, Clear only repaints the grid, Save changes no view, and
    // unknown ids are passed on.
    switch (event.GetId()) {
        case ID_PLAY:
            state.Play();
            timer.Start();
            return;
        case ID_RECORD:
            state.Record();
            timer.Start();
            return;
        case ID_STOP:
            StopTransport();
            break;
        case ID_TO_START:
            StopTransport();
            state.ToStart();
            ScrollTo(0);
            break;
        case ID_BACK:
            StopTransport();
            // A move back may also jump the view to the start before the playhead-follow check; a
            // move forward relies on that check alone.
            if (state.Move(-MOVE_MS)) ScrollTo(0);
            KeepPlayheadInView();
            break;
        case ID_FORWARD:
            StopTransport();
            state.Move(+MOVE_MS);
            KeepPlayheadInView();
            break;
        case ID_CLEAR:
            state.Clear();
            grid->Refresh();
            return;
        case ID_SAVE:
            SaveSequence();
            return;
        default:
            event.Skip();
            return;
    }
    UpdateView();
}

void SequencerDialog::OnScroll(wxScrollEvent& event) {
    // Only the offset is taken: the thumb is already there, since the bar itself sent the event.
    scrollOffset = event.GetPosition();
    UpdateView();
}

void SequencerDialog::OnSize(wxSizeEvent& event) {
    // Skipped so the default size handling still runs; a size event can arrive while the
    // constructor has not yet made the grid.
    event.Skip();
    if (grid != nullptr) UpdateView();
}

void SequencerDialog::OnClose(wxCloseEvent&) {
    // Only hides, so the state and any take survive until the owner deletes the dialog.
    Hide();
}

void SequencerDialog::LocateAt(int x) {
    StopTransport();
    // The click's x is relative to the visible grid; adding the offset gives the sequence
    // position, e.g. x 120 at offset 300 locates at 420.
    state.Locate(x + scrollOffset);
    UpdateView();
}

bool SequencerDialog::PlaybackStep() {
    // Runs on the playback thread; Step fills the member due with this step's events and says
    // whether to keep going.
    const bool going = state.Step(due);
    // Sent after the sequence lock is released, so the recording hook never
    // waits on a send.
    if (outputs != nullptr)
        for (const SeqEvent& event : due) {
            std::vector<unsigned char> message = EventMessage(event);
            outputs->Send(message);
        }
    return going;
}

void SequencerDialog::TimerStep() {
    if (state.IsPlaying()) {
        // The view follows every frame; the scroll bar's thumb, whose every
        // move costs the window system a layout, only every few steps.
        const int offset = FollowPlayhead(state.Playhead(), scrollOffset, grid->GetSize().x);
        if (offset != scrollOffset) {
            scrollOffset = offset;
            // With the thumb at 1000, an offset of 1015 leaves it in place and one of 1020 moves
            // it there.
            if (std::abs(scrollBar->GetThumbPosition() - offset) >= THUMB_STEP_MS)
                scrollBar->SetThumbPosition(offset);
        }
    }
    // Repaints and counts every call, including the last one after playback has ended.
    grid->Refresh();
    ++framesShown;
}

void SequencerDialog::SaveSequence() {
    const ModalAnswer answer = ModalService::ShowFileDialog(
        this, "Save Korvadin Sequence", wxString::FromUTF8(folder), wxString::FromUTF8(fileName),
        "Korvadin Sequence (*.seq)|*.seq", wxFD_SAVE | wxFD_OVERWRITE_PROMPT, "filedlg");
    // A cancelled dialog leaves the remembered file name unchanged.
    if (!answer.Confirmed()) return;
    // Only the name is kept: it becomes the next dialog's proposed name and the file LoadSequence
    // reads.
    fileName = wxFileName(answer.fileName).GetFullName().utf8_string();
    // The file always goes into the sequencer's own folder.
    wxFileName::Mkdir(wxString::FromUTF8(folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // folder ends with a separator, so plain concatenation forms the path.
    const std::string path = folder + fileName;
    std::string error;
    // On failure the path and the state's error text are shown in an error box over this window;
    // the name stays remembered.
    if (!state.Save(path, error)) {
        ModalService::ShowMessageBox(
            wxString::FromUTF8("The sequence could not be saved to " + path + ": " + error),
            "Error", wxOK | wxICON_ERROR | wxCENTRE, this);
    }
}

void SequencerDialog::LoadSequence() {
    // Reads folder plus the remembered name, then refits the view and the bar's range to the
    // loaded sequence.
    state.Load(folder + fileName);
    UpdateView();
}
