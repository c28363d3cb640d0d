#pragma once
// Saves what a shown window looks like on the X server, for a person to look at.

#include <cstdlib>
#include <string>
#include <wx/window.h>

// Writes `name` into the test's screenshot folder; false when it could not.
inline bool SaveWindowShot(const wxWindow& window, const std::string& name) {
    const wxRect rect = window.GetScreenRect();
    const std::string file = std::string(KORVADIN_SCREENSHOT_DIR) + "/" + name;
    const std::string crop = std::to_string(rect.width) + "x" + std::to_string(rect.height) + "+" +
                             std::to_string(rect.x) + "+" + std::to_string(rect.y);
    return std::system(("import -window root -crop " + crop + " '" + file + "'").c_str()) == 0;
}
