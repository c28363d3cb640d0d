#include "widgets/WaitingWindow.h"

#include "widgets/ShownInPlace.h"
#include "widgets/WaitingText.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <wx/apptrait.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>

namespace {
// Between two turns of the loop while the window manager has not yet mapped
// the window: short against the wait, long enough to leave the core to it.
constexpr std::chrono::milliseconds MAP_POLL{2};
// Beside the title in a window manager's title bar: the window's icon and
// three buttons (window managers draw them even where the window asks for
// none), with the bar's margins.
constexpr int TITLE_BAR_ROOM = 90;

// As wide as the title bar must be to show `title` whole, measured in the
// window's own font made bold (title bars draw in a bold font of about that
// size, or smaller).
int TitleBarWidth(const wxWindow& window, const wxString& title) {
    const wxFont bold = window.GetFont().Bold();
    int width = 0, height = 0;
    window.GetTextExtent(title, &width, &height, nullptr, nullptr, &bold);
    return width + TITLE_BAR_ROOM;
}

// Whether the parent's window is on the screen, so that there is a place
// to centre on (a window shown but not yet mapped has none).
bool ParentWindowOnScreen(wxWindow* parent) {
    wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
    return top && top->IsShownOnScreen();
}
}  // namespace

wxDialog* ShowWaitingWindow(wxWindow* parent, const WaitingWindowLook& look) {
    // Built at the window system's own size and then given its body: a
    // window made smaller than its title bar would have a body of no height,
    // which GTK refuses (and says so on the terminal).
    auto* window = new wxDialog(parent, wxID_ANY, look.title, wxDefaultPosition, wxDefaultSize,
                                look.style);
    wxSize body = look.body;
    // A window narrower than its title would have it cut to a few letters.
    if ((look.style & wxCAPTION) && !look.title.empty())
        body.x = std::max(body.x, TitleBarWidth(*window, look.title));
    window->SetClientSize(body);
    PutWaitingText(*window, look.text, look.textAt);
    // Over a main window that is not on the screen yet (a kit loading at
    // start) the screen is the only place to centre on.
    if (look.onScreen || !ParentWindowOnScreen(parent))
        window->CentreOnScreen();
    else
        window->CentreOnParent();
    ShowDrawn(*window);
    return window;
}

bool ShowDrawn(wxTopLevelWindow& window, std::chrono::milliseconds limit) {
    bool painted = false;
    const auto notePaint = [&painted](wxPaintEvent& event) {
        painted = true;
        event.Skip();
    };
    window.Bind(wxEVT_PAINT, notePaint);
    ShowInPlace(window);
    // Before the main loop runs (a kit loading while the main window is
    // built) a loop of our own turns. The loop cannot be turned from inside
    // a turn of it (a load that turns it for its window events); there the
    // window is drawn when that turn comes back to the loop.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoopBase> ownLoop;
    if (!loop && wxTheApp && wxTheApp->GetTraits()) {
        ownLoop.reset(wxTheApp->GetTraits()->CreateEventLoop());
        loop = ownLoop.get();
    }
    const bool canTurn = loop && !loop->IsYielding();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (canTurn && !painted && std::chrono::steady_clock::now() < deadline) {
        // Window events only: a window that is closing stays until the loop
        // next runs its idle time, and no handler of input or timers runs
        // in the middle of the caller's work.
        loop->YieldFor(wxEVT_CATEGORY_UI);
        if (!painted) std::this_thread::sleep_for(MAP_POLL);
    }
    window.Unbind(wxEVT_PAINT, notePaint);
    // The drawing leaves for the X server now, not when the loop next runs.
    window.Update();
    return painted;
}
