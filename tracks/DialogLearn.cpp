#include "tracks/DialogLearn.h"

namespace {
// The result of a learn on its way to the window's GUI thread.
wxDEFINE_EVENT(wxEVT_LEARN, wxThreadEvent);
}  // namespace

DialogLearn::DialogLearn(wxEvtHandler& learningWindow, Handler onResult)
    : window(learningWindow), handler(std::move(onResult)) {
    window.Bind(wxEVT_LEARN, &DialogLearn::OnResult, this);
}

DialogLearn::~DialogLearn() {
    Cancel();
    window.Unbind(wxEVT_LEARN, &DialogLearn::OnResult, this);
}

bool DialogLearn::Start(int trackType) {
    Cancel();
    wxEvtHandler* target = &window;
    // Runs on the learn thread; the window is still there, since Cancel in
    // the destructor waits for a callback that runs.
    learnId = LearnThread::Start(trackType, [target](const LearnEvent& result) {
        auto* event = new wxThreadEvent(wxEVT_LEARN);
        event->SetPayload(result);
        target->QueueEvent(event);
    });
    return learnId != 0;
}

void DialogLearn::Cancel() {
    if (learnId == 0) return;
    LearnThread::Cancel(learnId);
    learnId = 0;
}

void DialogLearn::OnResult(wxThreadEvent& event) {
    const LearnEvent result = event.GetPayload<LearnEvent>();
    // A result of an earlier learn that was cancelled meanwhile.
    if (result.learnId == 0 || result.learnId != learnId) return;
    learnId = 0;
    if (handler) handler(result);
}
