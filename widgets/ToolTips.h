#pragma once
// The controls' tips and the option "Enable Tool Tips". GTK 3 ignores
// wxToolTip::Enable, so the option works on the controls themselves: each
// tip is remembered here and a control carries it only while the option is
// on. Every tip of the program is given through ToolTips::Set.

class wxString;
class wxWindow;

namespace ToolTips {

// The pause before a tip shows.
constexpr long DELAY_MS = 500;

// Gives the window its tip now when tips are on, else when they are turned on.
void Set(wxWindow* window, const wxString& tip);

// Turns every remembered tip on or off, for the windows there now and later.
void Enable(bool on);
bool Enabled();

}  // namespace ToolTips
