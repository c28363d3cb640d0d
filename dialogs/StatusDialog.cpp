#include "dialogs/StatusDialog.h"

#include "engine/EngineOutlet.h"
#include "storage/MainDataFile.h"
#include "widgets/ScreenPlace.h"
#include "widgets/ShownInPlace.h"

#include <wx/panel.h>
#include <wx/sizer.h>

namespace {
// Small enough that the two lists always split the window evenly.
const wxSize LIST_MIN_SIZE(40, 40);

// A panel over a list holding its label.
wxPanel* LabelPanel(wxWindow* parent, const wxString& label) {
    auto* panel = new wxPanel(parent);
    panel->SetMinSize(wxSize(-1, 20));
    new wxStaticText(panel, wxID_ANY, label, wxPoint(10, 3));
    return panel;
}
}  // namespace

StatusDialog::StatusDialog(wxWindow* parent, const wxBitmap& clearPicture)
    : LogWindow(parent, "Status", wxSize(WIDTH, HEIGHT), "statusLog.txt") {
    auto* labels = new wxBoxSizer(wxHORIZONTAL);
    labels->Add(LabelPanel(this, "Input"), 1, wxEXPAND);
    labels->Add(LabelPanel(this, "Output"), 1, wxEXPAND);

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    inputList = MakeList(this);
    outputList = MakeList(this);
    // A list asks for the width of its longest line: without a small minimum
    // of their own, long Input lines would push the Output list, where the
    // latencies are read, out of the window. So both share it half and half.
    for (wxListBox* list : {inputList, outputList}) list->SetMinSize(LIST_MIN_SIZE);
    lists->Add(inputList, 1, wxEXPAND);
    lists->Add(outputList, 1, wxEXPAND);

    auto* bottom = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(400, 40));
    bottom->SetMinSize(wxSize(400, 40));
    MakeControls(bottom, clearPicture, wxPoint(20, 10), wxPoint(200, 10));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(labels, 0, wxEXPAND);
    sizer->Add(lists, 1, wxEXPAND);
    sizer->Add(bottom, 0, wxEXPAND);
    SetSizer(sizer);
    Layout();
    CentreOnScreen();
    Remember();

    Bind(wxEVT_MOVE, &StatusDialog::OnMoveOrSize, this);
    Bind(wxEVT_SIZE, &StatusDialog::OnMoveOrSize, this);
}

void StatusDialog::AddStatusLine(int kind, const std::string& text) {
    if (kind == STATUS_KIND_INPUT)
        AddInputLine(text);
    else if (kind == STATUS_KIND_OUTPUT)
        AddOutputLine(text);
}

void StatusDialog::AddInputLine(const std::string& text) {
    AddLine(*inputList, text);
}

void StatusDialog::AddOutputLine(const std::string& text) {
    AddLine(*outputList, text);
}

void StatusDialog::ClearLists() {
    inputList->Clear();
    outputList->Clear();
}

bool StatusDialog::IsUsableSize(const wxSize& extent) {
    return extent.GetWidth() > 0 && extent.GetHeight() > 0;
}

void StatusDialog::ApplyRemembered(const wxPoint& where, const wxSize& extent, bool show,
                                   bool placeUsable) {
    if (IsUsableSize(extent)) SetSize(extent);
    if (placeUsable) Move(where);
    seenPosition = GetPosition();
    seenSize = GetSize();
    if (show)
        ShowInPlace(*this);
    else
        Hide();
    position = where;
    size = extent;
}

void StatusDialog::Remember() {
    // The window's own place, title bar included, as Move() takes it.
    position = seenPosition = GetPosition();
    size = seenSize = GetSize();
}

void StatusDialog::OnMoveOrSize(wxEvent& event) {
    // Only a shown window is moved or sized by the user: what the window
    // system does to a hidden one must not replace what the data file holds,
    // nor its word that a window it maps stands where it stood.
    if (IsShown()) {
        if (GetPosition() != seenPosition) position = seenPosition = GetPosition();
        if (GetSize() != seenSize) size = seenSize = GetSize();
    }
    event.Skip();
}

void StatusDialog::Collect(MainDataRecord& r) const {
    r.statusWidth = size.GetWidth();
    r.statusHeight = size.GetHeight();
    r.statusX = position.x;
    r.statusY = position.y;
    r.statusShown = RememberedShown() ? 1 : 0;
    r.logToFile = IsLoggingToFile() ? 1 : 0;
}

void StatusDialog::Apply(const MainDataRecord& r, DataFileStep step) {
    if (step != DataFileStep::WindowsPlaced) return;
    const wxPoint where(r.statusX, r.statusY);
    const wxSize extent(r.statusWidth, r.statusHeight);
    const bool sized = IsUsableSize(extent);
    const bool placed = IsOnScreen(where, sized ? extent : GetSize());
    ApplyRemembered(where, extent, r.statusShown != 0, placed);
    SetLogToFile(r.logToFile != 0);
}
