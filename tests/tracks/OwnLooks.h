#pragma once
// Which windows carry a colour or font of their own. GTK ties each such
// window to the screen's styles and unties one by walking all the others, so
// a settings window built ahead for every track of a large kit must take its
// looks from the shared sheet instead.

#include "TextFits.h"

#include <string>
#include <typeinfo>
#include <vector>
#include <wx/control.h>
#include <wx/window.h>

namespace TracksTest {

// "<class> '<label>': background ink font" for each of `root` and the windows
// below it that carry any of those of its own.
inline std::vector<std::string> OwnLooks(wxWindow& root) {
    std::vector<std::string> found;
    const auto check = [&found](wxWindow& window) {
        std::string own;
        if (window.UseBackgroundColour()) own += " background";
        if (window.UseForegroundColour()) own += " ink";
        if (window.GetFont() != window.GetDefaultAttributes().font) own += " font";
        if (own.empty()) return;
        const auto* control = dynamic_cast<wxControl*>(&window);
        found.push_back(std::string(typeid(window).name()) + " '" +
                        (control ? control->GetLabel().ToStdString() : std::string()) + "':" +
                        own);
    };
    check(root);
    ForEachDescendant(root, check);
    return found;
}

}  // namespace TracksTest
