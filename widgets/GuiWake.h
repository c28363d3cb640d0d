#pragma once
// Wakes the GUI thread from any thread to run one piece of work there: the
// way what other threads post (meter levels, log lines, owed messages) reaches
// the windows without a running clock looking for it. Wake() costs one write
// to an event file descriptor: it takes no lock and allocates nothing, so the
// audio and MIDI threads may call it with the engine lock held. Wakes that
// come before the GUI thread has run the work are one: the work runs once and
// takes everything posted until then; a wake during the work runs it again.

#include <atomic>
#include <functional>
#include <memory>
#include <wx/evtloopsrc.h>

class GuiWake : private wxEventLoopSourceHandler {
public:
    using Work = std::function<void()>;

    // GUI thread. The work may be set later (SetWork); without one a wake
    // does nothing.
    explicit GuiWake(Work work = nullptr);
    ~GuiWake() override;
    GuiWake(const GuiWake&) = delete;
    GuiWake& operator=(const GuiWake&) = delete;

    // GUI thread: what a wake runs from now on.
    void SetWork(Work newWork) { work = std::move(newWork); }

    // Any thread.
    void Wake();

    // GUI thread: runs the work now if a wake is waiting (as the event loop
    // would); true when it ran.
    bool RunIfWoken();

private:
    void OnReadWaiting() override;
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

    int descriptor = -1;
    std::atomic<bool> woken{false};
    std::unique_ptr<wxEventLoopSource> source;
    Work work;
};
