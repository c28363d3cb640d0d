#include "app/LoadingWait.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/window.h>

bool TurnEventLoopWhileLoading() {
    // Before the main loop runs (the kit loads while the main window is
    // built) there is nothing to turn yet.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!wxTheApp || !loop) return true;
    // The window whose closing ends the load: the main window, taken before
    // the turn, as a closed one no longer counts as the top window after it.
    wxWindow* top = wxTheApp->GetTopWindow();
    // A termination request closes the main window like its close box.
    wxTheApp->CheckSignal();
    loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    // A closed main window is only destroyed in the next idle pass, after
    // the load has returned.
    return !(top && wxTheApp->IsScheduledForDestruction(top));
}
