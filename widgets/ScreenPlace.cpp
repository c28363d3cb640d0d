/*
 * Asks whether a point just inside the window's top edge falls on any display.
 */
#include "widgets/ScreenPlace.h"

#include <algorithm>
#include <wx/display.h>

bool IsOnScreen(const wxPoint& position, const wxSize& size) {
    // Width 200 tests 50 pixels in and 5 down; width 1 still tests 1 pixel in.
    const int grip = std::max(1, std::min(50, size.GetWidth() / 2));
    return wxDisplay::GetFromPoint(position + wxSize(grip, 5)) != wxNOT_FOUND;
}
