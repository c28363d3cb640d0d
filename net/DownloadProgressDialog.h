#pragma once
// The download's progress window: the window system's progress dialog with
// its elapsed, estimated and remaining times written from the bytes received
// and their rate (net/DownloadTimes.h), measured from the window's opening
// in milliseconds. The dialog's own estimates count whole seconds from its
// start, so for the first second, and for every quick transfer, they read
// 0:00:00 whatever is left. The times are written again every second, also
// while no byte comes: the elapsed time keeps counting, and a transfer that
// stalls reads "unknown" for the time it still takes.

#include <chrono>
#include <cstdint>
#include <wx/progdlg.h>
#include <wx/timer.h>

class wxStaticText;

class DownloadProgressDialog : public wxGenericProgressDialog {
public:
    DownloadProgressDialog(const wxString& title, const wxString& message, int maximum,
                           wxWindow* parent, int style);

    using wxGenericProgressDialog::Update;
    // Moves the bar to `value` and shows the times for `received` of `total`
    // bytes; returns what the dialog's own update returns.
    bool Update(int value, int64_t received, int64_t total);
    // Notes the bytes received so far, between moves of the bar; the times
    // follow at the next second.
    void NoteReceived(int64_t received, int64_t total);

    // The texts now shown after "Elapsed time:", "Estimated time:" and
    // "Remaining time:".
    wxString ElapsedText() const;
    wxString EstimatedText() const;
    wxString RemainingText() const;

private:
    // The value label that follows the label reading `caption`.
    wxStaticText* ValueAfter(const wxString& caption) const;
    // Writes the times for the bytes received so far, as of now.
    void ShowTimes();

    using Clock = std::chrono::steady_clock;
    Clock::time_point opened;
    Clock::time_point lastByte;
    int64_t received = 0;
    int64_t total = 0;
    // Wakes once a second while the window is open, that is while a
    // transfer runs.
    wxTimer clock;
};
