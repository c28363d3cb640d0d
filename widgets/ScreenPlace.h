#pragma once
// Whether a window stored in the data file can be put back where it was.

#include <wx/gdicmn.h>

// Whether a window of `size` at `position` would show its top edge on a
// screen: a file from another set-up must not put a window where nobody can
// reach it.
bool IsOnScreen(const wxPoint& position, const wxSize& size);
