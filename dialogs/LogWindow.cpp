#include "dialogs/LogWindow.h"

#include "widgets/EnabledInk.h"
#include "widgets/GButton.h"
#include "widgets/GEvents.h"
#include "widgets/ModalService.h"
#include "widgets/WindowManagerRole.h"

namespace {
const wxColour LIST_BACKGROUND(30, 30, 30);
const wxColour LIST_TEXT(99, 99, 99);
// The check box's label on a row of dark grey: the theme's dark text would
// stand at about 2:1 against it, white at about 6:1.
const wxColour CHECK_TEXT(255, 255, 255);

void IgnoreWheel(wxMouseEvent&) {}
}  // namespace

LogWindow::LogWindow(wxWindow* parent, const wxString& title, const wxSize& size,
                     const char* fileName)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size,
               wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER,
               "dialog"),
      logFile(fileName) {
    // A tool window: minimised alone, not with the main window.
    WindowManagerRole::StandAlone(*this);
    Bind(wxEVT_CLOSE_WINDOW, &LogWindow::OnClose, this);
    Bind(wxEVT_MOUSEWHEEL, IgnoreWheel);
}

LogWindow::~LogWindow() {
    // Whoever listened may be gone by the time a window is deleted.
    linesWantedListener = nullptr;
}

void LogWindow::SetLinesWantedListener(LinesWantedListener listener) {
    linesWantedListener = std::move(listener);
    TellLinesWanted();
}

void LogWindow::TellLinesWanted() {
    if (linesWantedListener) linesWantedListener(WantsLines());
}

bool LogWindow::Show(bool show) {
    const bool changed = wxDialog::Show(show);
    TellLinesWanted();
    return changed;
}

void LogWindow::SetLogToFile(bool on) {
    logFile.SetOn(on);
    if (logCheck) logCheck->SetValue(on);
}

wxListBox* LogWindow::MakeList(wxWindow* parent) {
    // Long lines scroll sideways: GTK would otherwise widen the list to its
    // longest line, whatever room the window gives it.
    auto* list = new wxListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxLB_MULTIPLE | wxLB_HSCROLL, wxDefaultValidator, "listBox");
    list->SetBackgroundColour(LIST_BACKGROUND);
    list->SetForegroundColour(LIST_TEXT);
    list->Bind(wxEVT_MOUSEWHEEL, IgnoreWheel);
    return list;
}

void LogWindow::MakeControls(wxWindow* panel, const wxBitmap& clearPicture, const wxPoint& clearAt,
                             const wxPoint& checkAt) {
    new GButton(panel, ID_CLEAR, clearAt, clearPicture);
    // On a row in the theme's own colour the theme's text reads well.
    const bool darkRow = panel->UseBgCol() && panel->GetBackgroundColour().GetLuminance() < 0.5;
    logCheck = darkRow ? new InkedControl<wxCheckBox>(CHECK_TEXT, panel, ID_LOG_TO_FILE,
                                                      "Log To File", checkAt)
                       : new wxCheckBox(panel, ID_LOG_TO_FILE, "Log To File", checkAt);
    logCheck->SetValue(logFile.IsOn());
    panel->Bind(wxEVT_GBUTTON, &LogWindow::OnClear, this, ID_CLEAR);
    logCheck->Bind(wxEVT_CHECKBOX, &LogWindow::OnLogCheck, this);
    panel->Bind(wxEVT_MOUSEWHEEL, IgnoreWheel);
}

void LogWindow::AddLine(wxListBox& list, const std::string& text) {
    list.Append(wxString::FromUTF8(text));
    if (list.GetCount() > MAX_LINES) list.Delete(0);
    if (IsShown()) list.EnsureVisible(list.GetCount() - 1);
    LogToFile(text);
}

void LogWindow::LogToFile(const std::string& text) {
    if (logFile.Append(text) != LogFile::Result::Failed) return;
    logCheck->SetValue(false);
    // Told once, from the event loop: the lines go on arriving meanwhile
    // and must not wait for the box.
    if (failureShowing) return;
    failureShowing = true;
    const wxString message = wxString::FromUTF8(logFile.FailureMessage());
    CallAfter([this, message] {
        ModalService::ShowMessageBox(message, wxEmptyString, wxOK | wxCENTRE | wxSTAY_ON_TOP, this);
        failureShowing = false;
    });
}

void LogWindow::OnClear(GButtonEvent&) {
    ClearLists();
}

void LogWindow::OnLogCheck(wxCommandEvent& event) {
    logFile.SetOn(event.IsChecked());
}

void LogWindow::OnClose(wxCloseEvent&) {
    // Only hidden: the lines and the check box stay for the next showing.
    Hide();
}
