/*
 * Reads where a program window really is from the X server: WaitUntilPlaced pumps events until the
 * frame stops moving, and OuterRectOf turns that frame into a ScreenRect.
 */
#include "tests/support/ShownPlace.h"

#include <thread>
#include <wx/app.h>
#include <wx/window.h>

// After wx: Xlib defines macros that wx uses as names.
#include "tests/support/WindowOnX.h"

namespace program_windows {

bool WaitUntilPlaced(const wxWindow& window, std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    wxRect last;
    int steady = 0;
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        if (window_on_x::Viewable(window)) {
            const wxRect now = window_on_x::FrameOnScreen(window);
            // Any move resets the count, so success needs five equal reads in a row, about 100 ms
            // of stillness at 25 ms a round.
            steady = now == last ? steady + 1 : 0;
            last = now;
            if (steady >= 4) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // Out of time, a mapped window counts as placed even if its frame was still moving.
    return window_on_x::Viewable(window);
}

ScreenRect OuterRectOf(const wxWindow& window) {
    const wxRect frame = window_on_x::FrameOnScreen(window);
    return {frame.x, frame.y, frame.width, frame.height};
}

}  // namespace program_windows
