#pragma once
// The text of a small waiting window ("Loading Tracks . . .", "Closing
// Devices . . ."), in the window's body. A title alone is not enough: where
// no title bar is drawn (no window manager, a caption-less window) the
// window would be a blank bar. Where the theme's font needs more room than
// the window's size gives, the text takes a smaller font, and the window
// grows only if that is not enough: the text is never cut.

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxStaticText;
class wxTopLevelWindow;

// Puts `text` at `at` in the window's client area, or at the left margin and
// centred top to bottom when `at` is wxDefaultPosition, and grows the client
// area to hold it with that margin on every side.
wxStaticText* PutWaitingText(wxTopLevelWindow& window, const wxString& text,
                             const wxPoint& at = wxDefaultPosition);
