#pragma once
// The error-report window: opened at the start after a crash with the report
// the crashed run left, it lets the user describe what they did and sends
// the report, the system report and the description to the update server.

#include <string>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "net/NetPictures.h"

class Client;
class GButton;
class GButtonEvent;
class GImage;
class SystemReport;
class wxStaticText;
class wxTextCtrl;

class ERRdialog : public wxDialog {
public:
    static constexpr int OK_ID = 100;
    static constexpr int CANCEL_ID = 101;
    // How long the outcome stays readable before the window closes.
    static constexpr int CLOSE_DELAY_MS = 3000;

    // `crashReport` is the report of the crashed run; `client` and
    // `systemReport` may be null (nothing can be sent then).
    ERRdialog(const std::string& crashReport, Client* client, const SystemReport* systemReport,
              const DialogPictures& pictures);
    ~ERRdialog() override;

    void OnSendButton(GButtonEvent& event);
    void OnCancelButton(GButtonEvent& event);

    GImage* picture = nullptr;
    wxTextCtrl* description = nullptr;
    GButton* okButton = nullptr;
    GButton* cancelButton = nullptr;
    wxStaticText* status = nullptr;
    std::string reportText;

private:
    void ShowOutcome(bool delivered);
    void Finish();
    void OnCloseTimer(wxTimerEvent& event);
    // The window has no parent: it goes with the client, that is with the
    // main window.
    void OnClientDestroyed(wxWindowDestroyEvent& event);

    Client* client;
    const SystemReport* systemReport;
    wxTimer closeTimer;
    bool sent = false;
};

// Opens the error-report window for the report of a crashed run (shown
// without blocking; it goes away by itself when done).
ERRdialog* ShowErrorDialog(const std::string& crashReport, Client* client,
                           const SystemReport* systemReport, const DialogPictures& pictures);
