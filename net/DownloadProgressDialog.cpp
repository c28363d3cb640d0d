/*
 * Puts the download's own times into the library's progress dialog: each Update and a one-second
 * timer rewrite the elapsed, estimated and remaining labels from DownloadTimes. The labels are
 * found by walking the dialog's children for their captions, so the captions here must match the
 * library's, after translation. NoteReceived keeps the byte counts and moves lastByte only when
 * they change; ShowTimes turns the time since opening and since lastByte into the three times.
 */
#include "net/DownloadProgressDialog.h"

#include "net/DownloadTimes.h"
#include "widgets/ShownInPlace.h"

#include <wx/stattext.h>

namespace {
// The captions the window system's progress dialog puts before its times.
const char* const ELAPSED = "Elapsed time:";
const char* const ESTIMATED = "Estimated time:";
const char* const REMAINING = "Remaining time:";
constexpr int TIMES_PERIOD_MS = 1000;

// Truncated to whole milliseconds; a `to` before `from` gives a negative count.
int64_t MsBetween(std::chrono::steady_clock::time_point from,
                  std::chrono::steady_clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}
}  // namespace

DownloadProgressDialog::DownloadProgressDialog(const wxString& title, const wxString& message,
                                               int maximum, wxWindow* parent, int style)
    : wxGenericProgressDialog(title, message, maximum, parent, style),
      opened(Clock::now()),
      lastByte(opened),
      clock(this) {
    // The library's dialog shows itself as it is made, centred on its hidden
    // owner: it is put in the middle of the screen, where the window manager
    // is told it stands.
    CentreOnScreen();
    HandPlaceOver(*this);
    // The timer is owned by this window, so its ticks arrive here; they rewrite the times even
    // when no Update comes, which is how a stall becomes visible.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowTimes(); });
    clock.Start(TIMES_PERIOD_MS);
}

wxStaticText* DownloadProgressDialog::ValueAfter(const wxString& caption) const {
    // Each time is a pair of texts: its caption, then its value.
    const wxWindowList& children = GetChildren();
    for (auto it = children.begin(); it != children.end(); ++it) {
        auto* label = dynamic_cast<wxStaticText*>(*it);
        // Matched against the translated caption, as the library writes its captions translated; a
        // caption not found leaves that time unwritten.
        if (!label || label->GetLabel() != wxGetTranslation(caption)) continue;
        auto next = it;
        ++next;
        return next == children.end() ? nullptr : dynamic_cast<wxStaticText*>(*next);
    }
    return nullptr;
}

bool DownloadProgressDialog::Update(int value, int64_t bytesReceived, int64_t bytesTotal) {
    // The library's Update runs first; its result says whether the user left the transfer going
    // and is passed on unchanged.
    const bool going = wxGenericProgressDialog::Update(value);
    NoteReceived(bytesReceived, bytesTotal);
    ShowTimes();
    return going;
}

void DownloadProgressDialog::NoteReceived(int64_t bytesReceived, int64_t bytesTotal) {
    // Repeating the same counts keeps lastByte still, so the stall time grows; after STALL_MS both
    // estimates read unknown.
    if (bytesReceived != received || bytesTotal != total) lastByte = Clock::now();
    received = bytesReceived;
    total = bytesTotal;
}

void DownloadProgressDialog::ShowTimes() {
    const Clock::time_point now = Clock::now();
    const DownloadTimes times =
        DownloadTimes::Of(MsBetween(opened, now), received, total, MsBetween(lastByte, now));
    const std::pair<const char*, int64_t> shown[] = {
        {ELAPSED, times.elapsed}, {ESTIMATED, times.estimated}, {REMAINING, times.remaining}};
    for (const auto& [caption, seconds] : shown)
        if (wxStaticText* text = ValueAfter(caption))
            text->SetLabel(wxString::FromUTF8(FormatDownloadTime(seconds)));
}

wxString DownloadProgressDialog::ElapsedText() const {
    // Empty when the caption is not found among the children.
    const wxStaticText* text = ValueAfter(ELAPSED);
    return text ? text->GetLabel() : wxString();
}

wxString DownloadProgressDialog::EstimatedText() const {
    const wxStaticText* text = ValueAfter(ESTIMATED);
    return text ? text->GetLabel() : wxString();
}

wxString DownloadProgressDialog::RemainingText() const {
    const wxStaticText* text = ValueAfter(REMAINING);
    return text ? text->GetLabel() : wxString();
}
