#pragma once
// The pages of a paged settings window and the drawn faces those windows
// share. Each page tab is a picture button with a twin picture of the tab
// in its selected look at the same place; showing a page by its name shows
// its panel and selected look and hides its button, and does the reverse
// for the other pages.

#include <vector>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/string.h>

class GButton;
class wxStaticBitmap;
class wxWindow;

class PageTabs {
public:
    struct Tab {
        wxString name;
        wxWindow* panel = nullptr;
        GButton* button = nullptr;
        wxStaticBitmap* selected = nullptr;
    };

    // A page of `window`: its tab (button `id`, reading `label`, of
    // `tabSize`) at `tabAt` and its panel of `pageSize` at `pageAt`, in the
    // page colour. Returns the panel the page's controls go on.
    wxWindow* Add(wxWindow* window, const wxString& name, const wxString& label, int id,
                  const wxPoint& tabAt, const wxSize& tabSize, const wxPoint& pageAt,
                  const wxSize& pageSize);
    void Show(const wxString& name);
    // Shows the page whose tab button has this id; false when none has.
    bool ShowByButton(int buttonId);

    const wxString& Current() const { return current; }
    const std::vector<Tab>& Tabs() const { return tabs; }

    static const wxColour PAGE_COLOUR;

    // A page tab reading `label`; the selected look has the page's colour
    // and no right edge, so that it runs on into its page.
    static wxBitmap TabFace(const wxString& label, const wxSize& size, bool selected);
    // A flat push-button face: the label centred on a bordered plate, lighter
    // under the pointer and darker while pressed.
    enum class Look { Normal, Hover, Pressed };
    static wxBitmap ButtonFace(const wxString& label, const wxSize& size, Look look);

private:
    std::vector<Tab> tabs;
    wxString current;
};
