#pragma once
// The input learn of a settings window: started from its Learn button, it
// hands the engine's capture (or the time-out) to the window on the GUI
// thread. Only the result of the learn running now is handed over: a learn
// that was cancelled, or replaced by a new one, reports nothing, even when
// its result was already on its way. The learn is cancelled when this
// object goes, so nothing reaches a window that is gone.

#include "engine/LearnThread.h"

#include <functional>
#include <memory>
#include <wx/event.h>

class DialogLearn {
public:
    using Handler = std::function<void(const LearnEvent& result)>;

    // `window` receives the result through its event queue and calls `handler`.
    DialogLearn(wxEvtHandler& window, Handler handler);
    ~DialogLearn();
    DialogLearn(const DialogLearn&) = delete;
    DialogLearn& operator=(const DialogLearn&) = delete;

    // Cancels a learn still running and starts a new one for the track type;
    // false when no learn could be started.
    bool Start(int trackType);
    // Stops the learn; its result, if already on its way, is dropped.
    void Cancel();
    bool IsRunning() const { return learnId != 0; }

private:
    void OnResult(wxThreadEvent& event);

    wxEvtHandler& window;
    Handler handler;
    int learnId = 0;
};
