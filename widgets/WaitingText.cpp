#include "widgets/WaitingText.h"

#include <algorithm>
#include <wx/stattext.h>
#include <wx/toplevel.h>

namespace {
// Room left of the text, and at least as much right of it.
constexpr int MARGIN = 10;
// A font this many sizes down at most before the window grows instead.
constexpr int MAX_FONT_STEPS = 2;
}  // namespace

wxStaticText* PutWaitingText(wxTopLevelWindow& window, const wxString& text, const wxPoint& at) {
    auto* label = new wxStaticText(&window, wxID_ANY, text);
    const wxSize client = window.GetClientSize();
    const int left = at == wxDefaultPosition ? MARGIN : at.x;
    const int room = client.x - left - std::max(left, MARGIN);
    // The window keeps its size where a smaller font holds the text. The
    // text is measured in the font itself: the native control learns its
    // new size only once it is drawn.
    const auto extent = [label, &text] {
        const wxFont font = label->GetFont();
        wxSize size;
        label->GetTextExtent(text, &size.x, &size.y, nullptr, nullptr, &font);
        return size;
    };
    for (int step = 0; step < MAX_FONT_STEPS && extent().x > room; ++step)
        label->SetFont(label->GetFont().Smaller());
    // A pixel of slack each way for the native control's rounding.
    const wxSize need = extent() + wxSize(2, 2);
    const int width = std::max(client.x, left + need.x + std::max(left, MARGIN));
    const int height = at == wxDefaultPosition ? std::max(client.y, need.y + 4)
                                               : std::max(client.y, 2 * at.y + need.y);
    const int top = at == wxDefaultPosition ? (height - need.y) / 2 : at.y;
    // The text keeps its place: a window with a single child would otherwise
    // stretch that child over its whole area.
    window.Bind(wxEVT_SIZE, [](wxSizeEvent&) {});
    if (wxSize(width, height) != client) window.SetClientSize(width, height);
    label->SetSize(left, top, need.x, need.y);
    return label;
}
