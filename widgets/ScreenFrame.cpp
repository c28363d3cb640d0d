/*
 * Gives a frame period in milliseconds from the refresh rate of a window's display.
 */
#include "widgets/ScreenFrame.h"

#include <algorithm>
#include <wx/display.h>

int ScreenFrameMs(const wxWindow* window) {
    const int display = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    // With no window, or no display found for it, display 0 is asked instead.
    const int hz = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display))
                       .GetCurrentMode()
                       .GetRefresh();
    // 60 Hz gives 16 and 144 Hz gives 6; a rate of 0 counts as unknown.
    return hz > 0 ? std::max(1, 1000 / hz) : DEFAULT_FRAME_MS;
}
