#pragma once
// The About window: the program's logo and version, a link to the maker's
// web site, and a button that sends the system report to the update server.

#include <string>
#include <wx/dialog.h>

#include "net/NetPictures.h"
#include "widgets/GImage.h"

class AboutDialog;
class Client;
class GButton;
class GButtonEvent;
class SystemReport;
class wxGenericHyperlinkCtrl;

// The logo: a still picture that knows its window.
class Logo : public GImage {
public:
    Logo(AboutDialog* dialog, const wxPoint& position, const wxBitmap& picture);
    AboutDialog* dialog;
};

class AboutDialog : public wxDialog {
public:
    static constexpr int OK_ID = 203;
    static constexpr int CANCEL_ID = 204;
    static constexpr int SEND_REPORT_ID = 206;

    static const char* const REPORT_SENT;
    static const char* const REPORT_NOT_SENT;

    // `client` and `systemReport` may be null (the report then cannot go).
    AboutDialog(wxWindow* parent, const std::string& version, const std::string& webSite,
                Client* client, const SystemReport* systemReport, const DialogPictures& pictures);
    ~AboutDialog() override;

    void OnSendReportButton(GButtonEvent& event);

    Logo* logo = nullptr;
    wxGenericHyperlinkCtrl* link = nullptr;
    GButton* sendButton = nullptr;
    GButton* okButton = nullptr;
    GButton* cancelButton = nullptr;

private:
    void OnHide(GButtonEvent& event);
    void OnClose(class wxCloseEvent& event);

    Client* client;
    const SystemReport* systemReport;
};
