#pragma once
// Whether a small waiting window says its text in its body: where no title
// bar is drawn, the body is all the drummer sees.

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/window.h>

// `window` holds a static text `text`, not cut, inside its client area.
inline void ExpectTextInBody(const wxWindow& window, const wxString& text) {
    const wxStaticText* found = nullptr;
    for (const wxWindow* child : window.GetChildren())
        if (auto* label = dynamic_cast<const wxStaticText*>(child); label && label->GetLabel() == text)
            found = label;
    ASSERT_NE(found, nullptr) << "no \"" << text << "\" in the window's body";
    // The text as drawn in the label's own font.
    wxSize drawn;
    const wxFont font = found->GetFont();
    found->GetTextExtent(text, &drawn.x, &drawn.y, nullptr, nullptr, &font);
    EXPECT_GE(found->GetSize().x, drawn.x) << "the text is cut";
    EXPECT_GE(found->GetSize().y, drawn.y) << "the text is cut";
    EXPECT_TRUE(wxRect(window.GetClientSize()).Contains(found->GetRect()))
        << "the text runs out of the window: " << found->GetRect().GetRight() << " of "
        << window.GetClientSize().x;
}
