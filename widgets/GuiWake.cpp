#include "widgets/GuiWake.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wx/evtloop.h>

GuiWake::GuiWake(Work firstWork)
    : descriptor(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), work(std::move(firstWork)) {
    if (descriptor >= 0)
        source.reset(wxEventLoopBase::AddSourceForFD(descriptor, this, wxEVENT_SOURCE_INPUT));
}

GuiWake::~GuiWake() {
    source.reset();
    if (descriptor >= 0) ::close(descriptor);
}

void GuiWake::Wake() {
    if (woken.exchange(true, std::memory_order_acq_rel)) return;
    const uint64_t one = 1;
    if (descriptor >= 0 && ::write(descriptor, &one, sizeof one) < 0) {
        // The counter cannot overflow at one write per wake: nothing to do.
    }
}

void GuiWake::OnReadWaiting() {
    RunIfWoken();
}

bool GuiWake::RunIfWoken() {
    uint64_t count = 0;
    if (descriptor >= 0 && ::read(descriptor, &count, sizeof count) < 0) count = 0;
    // Cleared before the work runs: what is posted meanwhile wakes it again.
    if (!woken.exchange(false, std::memory_order_acq_rel)) return false;
    if (work) work();
    return true;
}
