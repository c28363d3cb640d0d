#pragma once
// The status log: what the engine receives (Input list) and what it sends
// (Output list), each keeping its newest 100 lines, optionally appended to
// "statusLog.txt" in arrival order. Built hidden at start and kept for the
// program's life; the main data file stores its place, size, shown state and
// "Log To File".

#include "dialogs/LogWindow.h"
#include "storage/DataFilePart.h"

#include <string>
#include <wx/stattext.h>

class StatusDialog : public LogWindow, public DataFilePart {
public:
    static constexpr int WIDTH = 398;
    static constexpr int HEIGHT = 482;

    // Hidden, centred on the screen.
    StatusDialog(wxWindow* parent, const wxBitmap& clearPicture);

    // One line; kind 1 (input) or 2 (output), any other kind is ignored.
    void AddStatusLine(int kind, const std::string& text);
    void AddInputLine(const std::string& text);
    void AddOutputLine(const std::string& text);

    wxListBox& InputList() { return *inputList; }
    wxListBox& OutputList() { return *outputList; }

    // The state the data file keeps: the place and size last seen on the
    // screen and whether the window was shown.
    wxPoint RememberedPosition() const { return position; }
    wxSize RememberedSize() const { return size; }
    bool RememberedShown() const { return IsShown(); }
    // Moves, sizes and shows or hides the window as the data file says. A
    // size that is not usable and a place that is not (off every screen) are
    // not applied, but remembered as they are, so that the data file gets
    // back what it held until the window is moved or sized while shown.
    void ApplyRemembered(const wxPoint& where, const wxSize& extent, bool show, bool placeUsable);
    // A size a window can take: neither side 0 or less.
    static bool IsUsableSize(const wxSize& extent);

    // Its entries in the main data file: place, size, shown state and "Log
    // To File", applied once the main window is placed.
    void Collect(MainDataRecord& record) const override;
    void Apply(const MainDataRecord& record, DataFileStep step) override;

protected:
    void ClearLists() override;

private:
    wxListBox* inputList;
    wxListBox* outputList;
    wxPoint position;
    wxSize size;
    // The place and size the window had when last seen: a window manager
    // tells a window it was placed and sized as it asked when it maps it,
    // which is no change of the user's.
    wxPoint seenPosition;
    wxSize seenSize;

    void Remember();
    void OnMoveOrSize(wxEvent& event);
};
