#pragma once
// The small windows that say the program is busy ("Loading Tracks . . .",
// "Closing Devices . . .", "Pre-Loading Windows . . ."). Each is shown right
// before work that holds the event loop for a while. Under a window manager
// a window that is only shown stays an empty frame until that work is done:
// the manager maps it, and the window is asked to draw itself, only after
// the show has returned. So these windows come back drawn.

#include <chrono>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDialog;
class wxTopLevelWindow;
class wxWindow;

struct WaitingWindowLook {
    wxString title;          // empty: the window has none
    wxString text;           // said in the window's body
    long style = 0;          // the frame: wxCAPTION, or wxNO_BORDER for none at all
    wxSize body;             // the client area, grown where the text needs more
    wxPoint textAt = wxDefaultPosition;  // as PutWaitingText takes it
    bool onScreen = false;   // centred on the screen, else over the parent's window
};

// Longest wait for the window system to draw a window being shown.
constexpr std::chrono::milliseconds DRAW_LIMIT{1000};

// Builds the window (with `parent`, which may be null), centres and shows it
// and returns it drawn (see ShowDrawn). The caller destroys it.
wxDialog* ShowWaitingWindow(wxWindow* parent, const WaitingWindowLook& look);

// Shows `window` and returns once the window system has mapped and drawn it,
// or after `limit`: meanwhile only the window system's own events are handled
// (drawing, placing, mapping), no input, no timers and no idle time. Returns
// whether it was drawn. Inside another such turn of the loop it only shows.
bool ShowDrawn(wxTopLevelWindow& window, std::chrono::milliseconds limit = DRAW_LIMIT);
