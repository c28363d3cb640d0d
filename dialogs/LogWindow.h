#pragma once
// What the status log and the MIDI monitor share: lists of the newest 100
// lines, the "Clear" picture button (id 100), the "Log To File" check box
// (id 101) with its file, a close box that only hides, and a wheel that
// does not scroll the lists. Lines come only from the GUI thread (the
// engine's lines are drained there); the lists keep their lines while the
// window is hidden. The engine builds its lines for a window only while it
// is shown; every line a list takes goes to the file while "Log To File" is
// on.

#include "dialogs/LogFile.h"

#include <functional>
#include <string>
#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>

class GButtonEvent;

class LogWindow : public wxDialog {
public:
    enum { ID_CLEAR = 100, ID_LOG_TO_FILE = 101 };
    static constexpr unsigned MAX_LINES = 100;

    // Told whether the window takes lines (whether it is shown), every time
    // that changes: the engine builds lines only while they are wanted.
    using LinesWantedListener = std::function<void(bool wanted)>;
    void SetLinesWantedListener(LinesWantedListener listener);
    bool WantsLines() const { return IsShown(); }

    bool Show(bool show = true) override;
    ~LogWindow() override;

    bool IsLoggingToFile() const { return logFile.IsOn(); }
    // Sets "Log To File" and its check box.
    void SetLogToFile(bool on);

    // The file lines go to (in the working folder).
    const std::string& LogFileName() const { return logFile.FileName(); }

protected:
    LogWindow(wxWindow* parent, const wxString& title, const wxSize& size, const char* fileName);

    // A list as both windows show it.
    wxListBox* MakeList(wxWindow* parent);
    // The clear button and the check box on `panel`.
    void MakeControls(wxWindow* panel, const wxBitmap& clearPicture, const wxPoint& clearAt,
                      const wxPoint& checkAt);

    // Appends to `list`, drops its oldest line beyond MAX_LINES, brings the
    // newest into view and logs the line to the file.
    void AddLine(wxListBox& list, const std::string& text);

    virtual void ClearLists() = 0;

    wxCheckBox* logCheck = nullptr;

private:
    LogFile logFile;
    LinesWantedListener linesWantedListener;
    bool failureShowing = false;

    void TellLinesWanted();

    void OnClear(GButtonEvent& event);
    void OnLogCheck(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void LogToFile(const std::string& text);
};
