#include "widgets/PageTabs.h"

#include "widgets/PaintPicture.h"
#include "widgets/GButton.h"
#include "widgets/SharedStyle.h"

#include <wx/panel.h>
#include <wx/statbmp.h>

namespace {

const wxColour EDGE(150, 150, 150);
const wxColour LABEL(200, 200, 200);

// A face of `size` on `plate` with a frame of `edge` (width + extra) and
// the label centred.
wxBitmap Face(const wxString& label, const wxSize& size, const wxColour& plate,
              const wxColour& edge, int extraWidth, const wxColour& text) {
    return PaintPicture({size.x, size.y}, plate, [&](wxMemoryDC& dc) {
        dc.SetPen(wxPen(edge));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, size.x + extraWidth, size.y);
        dc.SetFont(wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS).Bold()));
        dc.SetTextForeground(text);
        // A label of several lines is centred line by line.
        dc.DrawLabel(label, wxRect(wxPoint(0, 0), size), wxALIGN_CENTRE);
    });
}

}  // namespace

const wxColour PageTabs::PAGE_COLOUR(99, 99, 99);

wxWindow* PageTabs::Add(wxWindow* window, const wxString& name, const wxString& label, int id,
                        const wxPoint& tabAt, const wxSize& tabSize, const wxPoint& pageAt,
                        const wxSize& pageSize) {
    Tab tab;
    tab.name = name;
    tab.button = new GButton(window, id, tabAt, TabFace(label, tabSize, false));
    tab.selected =
        new wxStaticBitmap(window, wxID_ANY, TabFace(label, tabSize, true), tabAt, tabSize);
    tab.panel = new wxPanel(window, wxID_ANY, pageAt, pageSize);
    // Its grey and the light text it hands down to the GTK-drawn text on it
    // come from the shared sheet, not a colour of its own (see SharedStyle).
    SharedStyle::Give(*tab.panel, SharedStyle::PAGE);
    tabs.push_back(tab);
    return tab.panel;
}

void PageTabs::Show(const wxString& name) {
    current = name;
    for (Tab& tab : tabs) {
        const bool shown = tab.name == name;
        tab.panel->Show(shown);
        tab.selected->Show(shown);
        tab.button->Show(!shown);
    }
}

bool PageTabs::ShowByButton(int buttonId) {
    for (const Tab& tab : tabs)
        if (tab.button->GetId() == buttonId) {
            Show(tab.name);
            return true;
        }
    return false;
}

wxBitmap PageTabs::TabFace(const wxString& label, const wxSize& size, bool selected) {
    return selected ? Face(label, size, PAGE_COLOUR, PAGE_COLOUR, 1, *wxWHITE)
                    : Face(label, size, wxColour(55, 55, 55), EDGE, 0, LABEL);
}

wxBitmap PageTabs::ButtonFace(const wxString& label, const wxSize& size, Look look) {
    switch (look) {
        case Look::Hover:
            return Face(label, size, wxColour(80, 80, 80), EDGE, 0, *wxWHITE);
        case Look::Pressed:
            return Face(label, size, wxColour(40, 40, 40), EDGE, 0, LABEL);
        case Look::Normal:
            break;
    }
    return Face(label, size, wxColour(60, 60, 60), EDGE, 0, LABEL);
}
