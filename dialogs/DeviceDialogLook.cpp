#include "dialogs/DeviceDialogLook.h"

#include "dialogs/ToggleListBox.h"
#include "widgets/GButton.h"
#include "widgets/PageTabs.h"
#include "widgets/WindowManagerRole.h"

#include <wx/stattext.h>

namespace DeviceDialogLook {

namespace {

const wxColour BACKGROUND(90, 90, 90);
const wxColour LIST_BACKGROUND(30, 30, 30);
const wxColour LIST_TEXT(200, 200, 200);

}  // namespace

bool CreateWindow(wxDialog& dialog, const wxString& title, const wxSize& size) {
    if (!CreateWindow(dialog, nullptr, title, size, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX))
        return false;
    // Belonging to no window, it is a window of its own: not one the window
    // manager keeps above every other window's boxes and dialogs.
    WindowManagerRole::StandAlone(dialog);
    return true;
}

bool CreateWindow(wxDialog& dialog, wxWindow* parent, const wxString& title, const wxSize& size,
                  long style) {
    // GTK gives a window that cannot be resized the size its contents ask
    // for, and controls placed by position ask for none: the window would
    // shrink to nothing. A resizable window kept at one size by its size
    // limits stays as drawn.
    if (!dialog.Create(parent, wxID_ANY, title, wxDefaultPosition, size, style | wxRESIZE_BORDER,
                       "dialog"))
        return false;
    dialog.SetBackgroundColour(BACKGROUND);
    dialog.SetClientSize(size);
    dialog.SetMinClientSize(size);
    dialog.SetMaxClientSize(size);
    dialog.CentreOnScreen();
    return true;
}

GButton* AddButton(wxWindow* parent, int id, const wxString& label, const wxPoint& position,
                   const wxSize& size) {
    using Look = PageTabs::Look;
    return new GButton(parent, id, position, PageTabs::ButtonFace(label, size, Look::Normal),
                       PageTabs::ButtonFace(label, size, Look::Hover),
                       PageTabs::ButtonFace(label, size, Look::Pressed));
}

void Colour(wxWindow* control) {
    control->SetBackgroundColour(LIST_BACKGROUND);
    control->SetForegroundColour(LIST_TEXT);
}

wxListBox* AddList(wxWindow* parent, int id, const wxPoint& position, const wxSize& size) {
    auto* list = new ToggleListBox(parent, id, position, size);
    Colour(list);
    return list;
}

void AddLabel(wxWindow* parent, const wxString& text, const wxPoint& position) {
    auto* label = new wxStaticText(parent, wxID_ANY, text, position);
    label->SetForegroundColour(LIST_TEXT);
}

void Fill(wxListBox& list, const std::vector<std::string>& names) {
    list.Clear();
    for (const auto& name : names) list.Append(wxString::FromUTF8(name));
}

void Select(wxListBox& list, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        const int item = list.FindString(wxString::FromUTF8(name), true);
        if (item != wxNOT_FOUND) list.SetSelection(item);
    }
}

std::vector<std::string> SelectedNames(const wxListBox& list) {
    std::vector<std::string> names;
    wxArrayInt items;
    list.GetSelections(items);
    items.Sort([](int* a, int* b) { return *a - *b; });
    for (int item : items) names.push_back(list.GetString(item).utf8_string());
    return names;
}

}  // namespace DeviceDialogLook
