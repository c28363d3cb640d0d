#include "widgets/ToolTips.h"

#include <map>
#include <wx/string.h>
#include <wx/tooltip.h>
#include <wx/window.h>

namespace {

bool tipsOn = true;

// The tip of every living window that was given one; a window leaves the
// table when it is destroyed.
std::map<wxWindow*, wxString>& Remembered() {
    static std::map<wxWindow*, wxString> tips;
    return tips;
}

void Show(wxWindow* window, const wxString& tip) {
    if (tipsOn)
        window->SetToolTip(tip);
    else
        window->UnsetToolTip();
}

}  // namespace

namespace ToolTips {

void Set(wxWindow* window, const wxString& tip) {
    auto& tips = Remembered();
    if (tips.find(window) == tips.end())
        window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window) Remembered().erase(window);
            event.Skip();
        });
    tips[window] = tip;
    Show(window, tip);
}

void Enable(bool on) {
    tipsOn = on;
    wxToolTip::Enable(on);
    if (on) wxToolTip::SetDelay(DELAY_MS);
    for (const auto& [window, tip] : Remembered()) Show(window, tip);
}

bool Enabled() {
    return tipsOn;
}

}  // namespace ToolTips
