#include "net/AboutDialog.h"

#include "net/Client.h"
#include "net/SystemReport.h"
#include "widgets/GButton.h"
#include "widgets/ModalService.h"

#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

const char* const AboutDialog::REPORT_SENT = "Detail Report Sent";
const char* const AboutDialog::REPORT_NOT_SENT =
    "The Detail Report could not be sent: the Korvadin Server cannot be reached.";

namespace {

const wxSize WINDOW_SIZE(250, 300);
const wxColour BACKGROUND(90, 90, 90);
const wxColour LINK(170, 210, 255);

// The label of a link: the address without its scheme.
wxString WithoutScheme(const std::string& address) {
    const size_t scheme = address.find("://");
    return wxString::FromUTF8(scheme == std::string::npos ? address : address.substr(scheme + 3));
}

}  // namespace

Logo::Logo(AboutDialog* d, const wxPoint& position, const wxBitmap& picture)
    : GImage(d, wxID_ANY, position, picture), dialog(d) {}

AboutDialog::AboutDialog(wxWindow* parent, const std::string& version, const std::string& webSite,
                         Client* c, const SystemReport* report, const DialogPictures& pictures)
    : wxDialog(parent, wxID_ANY, "About Korvadin", wxDefaultPosition, WINDOW_SIZE,
               wxCAPTION | wxCLOSE_BOX, "dialog"),
      client(c),
      systemReport(report) {
    SetBackgroundColour(BACKGROUND);
    logo = new Logo(this, wxPoint(20, 10), pictures.logo);
    auto* versionText =
        new wxStaticText(this, wxID_ANY, wxString::FromUTF8(version), wxPoint(180, 65));
    versionText->SetForegroundColour(*wxWHITE);
    link = new wxGenericHyperlinkCtrl(this, wxID_ANY, WithoutScheme(webSite),
                                      wxString::FromUTF8(webSite), wxPoint(82, 180), wxDefaultSize,
                                      wxHL_ALIGN_CENTRE | wxNO_BORDER | wxHL_CONTEXTMENU);
    // Readable on the window's grey, like the rest of its text.
    link->SetNormalColour(LINK);
    link->SetVisitedColour(LINK);
    link->SetHoverColour(*wxWHITE);
    link->SetBackgroundColour(BACKGROUND);
    const wxBitmap send = pictures.Face("Send Detail Report", 138, 27);
    sendButton = new GButton(this, SEND_REPORT_ID, wxPoint(52, 215), send,
                             NetPictures::Lighter(send), NetPictures::Darker(send));
    okButton = new GButton(this, OK_ID, wxPoint(50, 245), pictures.Face("Ok", 72, 27));
    cancelButton = new GButton(this, CANCEL_ID, wxPoint(122, 245), pictures.Face("Cancel", 72, 27));

    Bind(wxEVT_GBUTTON, &AboutDialog::OnHide, this, OK_ID);
    Bind(wxEVT_GBUTTON, &AboutDialog::OnHide, this, CANCEL_ID);
    Bind(wxEVT_GBUTTON, &AboutDialog::OnSendReportButton, this, SEND_REPORT_ID);
    Bind(wxEVT_CLOSE_WINDOW, &AboutDialog::OnClose, this);
    CentreOnScreen();
    Hide();
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::OnHide(GButtonEvent&) {
    Hide();
}

void AboutDialog::OnClose(wxCloseEvent& event) {
    // The close box only hides: the menu shows the same window again.
    if (event.CanVeto()) {
        event.Veto();
        Hide();
    } else {
        event.Skip();
    }
}

void AboutDialog::OnSendReportButton(GButtonEvent&) {
    const std::string report = systemReport ? systemReport->Build() : std::string();
    // The report goes out while the program runs on; the box says how it
    // went once it is over, unless the window went meanwhile.
    // The box leans on no window: the program may close while it is open.
    wxWeakRef<AboutDialog> window(this);
    const auto tell = [window](bool sent) {
        if (window)
            ModalService::ShowMessageBox(sent ? REPORT_SENT : REPORT_NOT_SENT, "Message",
                                         wxOK | wxCENTRE | wxDIALOG_NO_PARENT, nullptr);
    };
    if (!client || !client->SendErrorReport(report, tell)) tell(false);
}
