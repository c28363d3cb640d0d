/*
 * Builds a dialog that lists release notes from a fixed table, newest block first, in one list box
 * above a strip holding a Show Version Notes On Startup check box. The check box starts from a
 * byte the caller owns and writes straight into it, so the caller sees the choice as soon as it is
 * made. Closing only hides the dialog, so it can be shown again with its rows intact.
 */
#include "dialogs/NotesDialog.h"

#include "widgets/WindowManagerRole.h"

#include <wx/sizer.h>

namespace {

// One block of notes: its heading, then its lines in the order shown.
struct VersionNotes {
    const char* version;
    std::initializer_list<const char*> lines;
};

// FillNotes walks this array from front to back, so its order is the order on screen.
const VersionNotes NOTES[] = {
    {"Korvadin 0.520", {"Multiple instances are now allowed, but with caution."}},
    {"Korvadin 0.517", {"Mac version is now compatable with intel and ppc machines."}},
    {"Korvadin 0.515", {"Fixed bug in Midi Monitor."}},
    {"Korvadin 0.513", {"Fixed bug in track meters."}},
    {"Korvadin 0.511",
     {"Many code changes to increase speed and stability.", "Fixed learning signal bug.",
      "Fixed a few multi-threading bugs.", "Added overlap setting to Sequence Output."}},
    {"Korvadin 0.438", {"Fixed INT_DIVIDE_BY_ZERO bug"}},
    {"Korvadin 0.437",
     {"Fixed crash while setting up tracks", "Fixed the main window scrollbar",
      "Fixed Updater, should work from now on",
      "Uninstaller will no longer remove user created files.", "Fixed some small bugs"}},
    {"Korvadin 0.436",
     {"Added sequence output ability to trigger tracks. (BETA)", "Fixed some small bugs"}},
    {"Korvadin 0.435",
     {"Removed number indicator under meters, caused to many crashes.",
      "Worked out sample rate conversion. Needed in upcomming features.",
      "Added mp3 decoder. Neede in upcomming features.",
      "Worked more on the Sound Output Controller. Needed in upcomming features.",
      "Worked more on trainer/game mode. Needed in upcomming features.",
      "Fixed a few small bugs."}},
    {"Korvadin 0.434",
     {"* Fixed 2 bugs that cause crashes in multi-zone triggers.",
      "* Fixed a few small bugs and more code cleanup."}},
    {"Korvadin 0.433b",
     {"* Made TONS of code changes and cleanups all throughout Korvadin.",
      "* Added drum type selection to tracks. Required for upcomming feature.",
      "* Learning retrigger and multizone waittime now end automatically when windows closes.",
      "* Korvadin now uses the OpenGL library for an upcomming feature.",
      "* Fixed error report sender.",
      "* Fixed common crashing bug when playing multi-zone triggers.",
      "* Removed Error in Process::Retrigger popup.", "* Added latency reports to status window.",
      "* Arror keys now work on knobs.",
      "* Optimized some of the programm loop in Korvadin for better performance.",
      "* Removed some cpu intensive code in the output stage for better performance.",
      "* Fixed track data variable code, should fix a few random bugs and crashes."}},
    {"Korvadin 0.432b",
     {"* Kit's and data files will now be compatable with new versions.",
      "* Updater will only ask to update to newest release."}},
    {"Korvadin 0.431b",
     {"* Added Center On Screen to the tray icon to restore lost Korvadin window.",
      "* MultiZone WaitTime now has and auto-detect feature.",
      "* Note Off signals are now enabled by default.",
      "* Joysticks with the same name will now work correctly .",
      "* Fixed DancePad Up and Left buttons to their own button number .",
      "* DancePad button releases now triggers the correct direction.",
      "* Added Average monitor to MultiZone panel. Used to monitor hot spots in the future.",
      "* Added Velocity Balance to MultiZone panel, NO EFFECT YET.",
      "* Fixed trigger track limiters in dynamics panel."}},
};

// The oldest block stands apart from the others by one more empty line.
const char* const OLDEST_VERSION = "Korvadin 0.431b";

}  // namespace

// owner is a reference to the caller's byte, which must outlive the dialog because OnCheck writes
// through it. No parent is given, so the dialog is a top-level window of its own.
NotesDialog::NotesDialog(unsigned char& showVersionNotes, const wxIcon& icon)
    : wxDialog(nullptr, wxID_ANY, "Korvadin Version Notes", wxDefaultPosition, wxSize(500, 510),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER),
      owner(showVersionNotes) {
    // Shown at start-up beside the main window, not above all its boxes.
    WindowManagerRole::StandAlone(*this);
    SetIcon(icon);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    notes = new wxListBox(this, wxID_ANY, wxPoint(5, 10), wxSize(480, 440));
    // Proportion 1: the list takes all the height that the fixed bottom strip leaves.
    sizer->Add(notes, 1, wxEXPAND);
    bottomPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(500, 50));
    bottomPanel->SetMinSize(wxSize(-1, 40));
    showOnStartup = new wxCheckBox(bottomPanel, ID_SHOW_ON_STARTUP, "Show Version Notes On Startup",
                                   wxPoint(10, 10));
    sizer->Add(bottomPanel, 0, wxEXPAND);
    SetSizer(sizer);

    // Any nonzero byte shows as checked; only OnCheck sets it back to exactly 0 or 1.
    showOnStartup->SetValue(owner != 0);
    FillNotes();

    showOnStartup->Bind(wxEVT_CHECKBOX, &NotesDialog::OnCheck, this);
    Bind(wxEVT_CLOSE_WINDOW, &NotesDialog::OnClose, this);
}

// Each block adds a blank row, its heading, a dashed rule and its lines, so a block of four lines
// adds seven rows. The block whose heading equals OLDEST_VERSION gets a second blank row before
// it.
void NotesDialog::FillNotes() {
    notes->Append("* PLEASE REPORT ANY BUGS OR CRASHES.");
    for (const VersionNotes& block : NOTES) {
        // Compared as wxString, so the match is by text, not by pointer.
        if (wxString(block.version) == OLDEST_VERSION) notes->Append("");
        notes->Append("");
        notes->Append(block.version);
        notes->Append("---------------------");
        for (const char* line : block.lines) notes->Append(line);
    }
    // Two blank rows end the list after the last block.
    notes->Append("");
    notes->Append("");
}

void NotesDialog::OnCheck(wxCommandEvent& event) {
    // Writes 1 or 0 at once rather than on closing, so the caller's byte changes as soon as the
    // box is clicked.
    owner = event.IsChecked() ? 1 : 0;
}

void NotesDialog::OnClose(wxCloseEvent&) {
    // Not destroyed: the caller can Show it again later with the same rows and check box.
    Hide();
}
