#include "net/ERRdialog.h"

#include "net/Client.h"
#include "net/SystemReport.h"
#include "widgets/GButton.h"
#include "widgets/GImage.h"
#include "widgets/WindowManagerRole.h"
#include "widgets/ShownInPlace.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

namespace {
const wxSize WINDOW_SIZE(396, 450);
const wxSize BUTTON_SIZE(72, 27);
}  // namespace

ERRdialog::ERRdialog(const std::string& crashReport, Client* c, const SystemReport* report,
                     const DialogPictures& pictures)
    : wxDialog(nullptr, wxID_ANY, "Send Error Report", wxDefaultPosition, WINDOW_SIZE,
               wxBORDER_NONE),
      reportText(crashReport),
      client(c),
      systemReport(report),
      closeTimer(this) {
    // Offered at start-up, after a crash: it comes on top of the windows the
    // start opened (the version notes), whole.
    WindowManagerRole::StandAlone(*this);
    SetBackgroundColour(wxColour(50, 50, 50));
    picture = new GImage(this, wxID_ANY, wxPoint(10, 10), NetPictures::ErrorPicture());
    auto* prompt = new wxStaticText(
        this, wxID_ANY, "Please describe what you did before Korvadin crashed.", wxPoint(10, 275),
        wxSize(376, 20), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    prompt->SetForegroundColour(*wxWHITE);
    description = new wxTextCtrl(this, wxID_ANY, "", wxPoint(10, 295), wxSize(376, 80));
    status = new wxStaticText(this, wxID_ANY, "Click OK to send an error report.", wxPoint(10, 395),
                              wxSize(376, 20), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    status->SetForegroundColour(*wxWHITE);
    okButton = new GButton(this, OK_ID, wxPoint(130, 415),
                           pictures.Face("Ok", BUTTON_SIZE.x, BUTTON_SIZE.y));
    cancelButton = new GButton(this, CANCEL_ID, wxPoint(210, 415),
                               pictures.Face("Cancel", BUTTON_SIZE.x, BUTTON_SIZE.y));

    Bind(wxEVT_GBUTTON, &ERRdialog::OnSendButton, this, OK_ID);
    Bind(wxEVT_GBUTTON, &ERRdialog::OnCancelButton, this, CANCEL_ID);
    Bind(wxEVT_TIMER, &ERRdialog::OnCloseTimer, this);
    if (client) client->Bind(wxEVT_DESTROY, &ERRdialog::OnClientDestroyed, this);
    Centre();
}

ERRdialog::~ERRdialog() {
    if (client) client->Unbind(wxEVT_DESTROY, &ERRdialog::OnClientDestroyed, this);
}

void ERRdialog::OnClientDestroyed(wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == client) {
        client = nullptr;
        // The client goes with the main window, when the program closes (its
        // close box, Exit, or a close request such as the updater's): this
        // window, which has no parent, must not keep the program running.
        // A report still on its way is cancelled with the client.
        if (!IsBeingDeleted()) Finish();
    }
    event.Skip();
}

void ERRdialog::OnSendButton(GButtonEvent&) {
    // One report per crash, however often OK is pressed while it goes out.
    if (sent) return;
    sent = true;
    reportText += "\n\n" + (systemReport ? systemReport->Build() : std::string()) +
                  "\n\nError Description:\n" + description->GetValue().ToStdString(wxConvUTF8);
    // The report goes out while the window stays responsive; the outcome
    // comes back here unless the window went meanwhile.
    wxWeakRef<ERRdialog> window(this);
    const bool started = client && client->SendErrorReport(reportText, [window](bool delivered) {
        if (window) window->ShowOutcome(delivered);
    });
    if (!started) {
        ShowOutcome(false);
        return;
    }
    // "Connected" is said only of a connection that is there.
    status->SetLabel("Connected...\n");
    status->Update();
}

void ERRdialog::ShowOutcome(bool delivered) {
    status->SetLabel(delivered ? "Sent Error Report Successfully.\n"
                               : "Sending Error Report Failed.\n");
    closeTimer.StartOnce(CLOSE_DELAY_MS);
}

void ERRdialog::OnCancelButton(GButtonEvent&) {
    Finish();
}

void ERRdialog::OnCloseTimer(wxTimerEvent&) {
    Finish();
}

void ERRdialog::Finish() {
    closeTimer.Stop();
    if (IsModal())
        EndModal(wxID_OK);
    else
        Destroy();
}

ERRdialog* ShowErrorDialog(const std::string& crashReport, Client* client,
                           const SystemReport* systemReport, const DialogPictures& pictures) {
    auto* dialog = new ERRdialog(crashReport, client, systemReport, pictures);
    ShowInPlace(*dialog);
    return dialog;
}
