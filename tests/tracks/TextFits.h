#pragma once
// Whether the settings windows' texts stand whole in their controls, in the
// theme's font (the windows' places were made for a narrower one).

#include "widgets/GNumberBox.h"

#include <functional>
#include <gtest/gtest.h>
#include <wx/window.h>

namespace TracksTest {

// Every window below `root`, depth first.
inline void ForEachDescendant(wxWindow& root, const std::function<void(wxWindow&)>& visit) {
    for (wxWindow* child : root.GetChildren()) {
        visit(*child);
        ForEachDescendant(*child, visit);
    }
}

// How wide `text` draws in the control's own font.
inline int TextWidth(const wxWindow& control, const wxString& text) {
    int width = 0, height = 0;
    const auto* field = dynamic_cast<const GNumberBox*>(&control);
    const wxFont font = field ? field->DigitsFont() : control.GetFont();
    control.GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
    return width;
}

// Every number box below `root` holds the widest number of its range, beside
// the two pixels the native field keeps for its cursor and edge; returns how
// many boxes it looked at.
inline int ExpectNumberBoxesHoldTheirRanges(wxWindow& root) {
    constexpr int FIELD_MARGIN = 2;
    int boxes = 0;
    ForEachDescendant(root, [&boxes](wxWindow& window) {
        auto* box = dynamic_cast<GNumberBox*>(&window);
        if (!box) return;
        ++boxes;
        for (int value : {box->minValue, box->maxValue}) {
            const wxString digits = wxString::Format("%d", value);
            EXPECT_LE(TextWidth(*box, digits), box->GetClientSize().x - FIELD_MARGIN)
                << "box " << box->GetId() << " cuts " << digits;
        }
    });
    return boxes;
}

}  // namespace TracksTest
