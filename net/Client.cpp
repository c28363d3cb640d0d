#include "net/Client.h"

#include "net/DownloadProgressDialog.h"
#include "net/ServerConnection.h"
#include "net/SystemReport.h"
#include "net/UpdateArchive.h"
#include "net/UpdateDownload.h"
#include "net/UpdaterStart.h"
#include "net/VersionOrder.h"
#include "net/WireProtocol.h"
#include "widgets/ModalService.h"

#include <arpa/inet.h>
#include <cstdio>
#include <netdb.h>
#include <sys/stat.h>
#include <thread>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

namespace {

const wxSize CLIENT_SIZE(300, 400);
const wxPoint LOG_POSITION(10, 175);
const wxSize LOG_SIZE(280, 175);

bool FileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

bool IsIpv4Address(const std::string& text) {
    in_addr address;
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

// The first IPv4 address of `host`, or empty.
std::string Resolve(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return {};
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text,
                sizeof text);
    ::freeaddrinfo(found);
    return text;
}

}  // namespace

Client::Client(wxWindow* parent, const std::string& runningVersion, const NetSettings& netSettings)
    : wxDialog(parent, wxID_ANY, "Client", wxDefaultPosition, CLIENT_SIZE,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      version(runningVersion),
      settings(netSettings),
      self(std::make_shared<Life>()) {
    self->client = this;
    new wxButton(this, CONNECT_ID, "Connect", wxPoint(10, 10));
    new wxButton(this, DISCONNECT_ID, "Disconnect", wxPoint(10, 40));
    new wxButton(this, DOWNLOAD_ID, "Download File", wxPoint(10, 70));
    log = new wxTextCtrl(this, wxID_ANY, "Client ready\n", LOG_POSITION, LOG_SIZE,
                         wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
    server = settings.server;
    port = settings.port;

    Bind(wxEVT_BUTTON, &Client::OnButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &Client::OnClose, this);

    // What the connection's thread brings back is handled on the GUI thread,
    // and only while this client exists.
    // The completion is handed over behind a shared pointer, so that nothing
    // in it is copied on the connection's thread.
    link = std::make_unique<ServerConnection>([life = self](std::function<void()> what) {
        auto handed = std::make_shared<std::function<void()>>(std::move(what));
        wxTheApp->CallAfter([life, handed] {
            if (life->client) (*handed)();
        });
    });
    link->SetTimeout(TRANSFER_TIMEOUT_S);
    link->SetLostHandler([this] { OnLost(); });
    Connect();
}

Client::~Client() {
    {
        std::lock_guard<std::mutex> guard(self->lock);
        self->client = nullptr;
    }
    // Cancels the transfer that runs and waits until it has ended: nothing
    // it uses goes before it.
    link.reset();
    CloseProgressWindow();
}

void Client::Log(const wxString& text) {
    log->AppendText(text);
}

wxString Client::GetLog() const {
    return log->GetValue();
}

void Client::SetTransferTimeout(int seconds) {
    link->SetTimeout(seconds);
}

std::string Client::OsDescription() {
    return OperatingSystemDescription();
}

std::string Client::ArchivePath() const {
    return settings.folder + "/" + UpdateArchive::FILE_NAME;
}

void Client::Connect() {
    // Only a server the settings name is ever contacted.
    if (server.empty() || IsBusy()) return;
    Log("Connecting to Korvadin Server ...\n");
    connecting = true;
    if (IsIpv4Address(server)) {
        ConnectTo(server);
        return;
    }
    // A name look-up can take seconds and cannot be cancelled: it runs on a
    // thread of its own that hands its answer back only while the client exists.
    std::thread([life = self, host = server] {
        const std::string address = Resolve(host);
        std::lock_guard<std::mutex> guard(life->lock);
        if (!life->client) return;
        wxTheApp->CallAfter([life, address] {
            if (life->client) life->client->ConnectTo(address);
        });
    }).detach();
}

void Client::ConnectTo(const std::string& address) {
    if (address.empty()) {
        OnConnected(false);
        return;
    }
    link->Connect(address, port, [this](bool ok) { OnConnected(ok); });
}

void Client::OnConnected(bool ok) {
    connecting = false;
    connected = ok;
    if (!ok) {
        Log("Connection Lost\n");
        return;
    }
    Log("Connection established\n");
    SendOsInfo();
    CheckForUpdate();
}

void Client::OnLost() {
    if (!connected) return;
    connected = false;
    Log("Connection Lost\n");
}

void Client::DropConnection(const wxString& why) {
    Log(why + "\n");
    connected = false;
    link->Close();
    Log("Connection Closed\n");
}

bool Client::SendText(unsigned char command, const std::string& text, const char* announce,
                      const char* done, std::function<void(bool)> sent) {
    if (!connected) return false;
    Log(announce);
    // The caller's word stays on this thread; the request only says how it went.
    reportsSent.push_back(std::move(sent));
    link->Run([this, command, text, done](ServerStream& stream) -> ServerConnection::Completion {
        const bool whole = WireProtocol::WriteCommand(stream, command) &&
                           WireProtocol::WriteTextFrame(stream, text);
        return [this, whole, done] {
            Log(whole ? done : "failed !\n");
            std::function<void(bool)> tell = std::move(reportsSent.front());
            reportsSent.pop_front();
            if (tell) tell(whole);
        };
    });
    return true;
}

void Client::SendOsInfo() {
    SendText(WireProtocol::CMD_OS_INFO, OsDescription(), "Sending OS Information.\n",
             "OS info Sent.\n", nullptr);
}

bool Client::SendErrorReport(const std::string& text, std::function<void(bool)> sent) {
    return SendText(WireProtocol::CMD_ERROR_REPORT, text, "Sending Error Report.\n", "",
                    std::move(sent));
}

// A version check or a download needs the connection and no other one under
// way: a second press or a second connection must not start another.
bool Client::BeginTransfer() {
    if (!connected) {
        Log("Not connected to Korvadin Server\n");
        return false;
    }
    if (exchanging || boxOpen) return false;
    exchanging = true;
    return true;
}

bool Client::Ask(const wxString& message, const wxString& caption, long style, int& answer) {
    // The program may close while the question is open, which takes the
    // client and the main window with it: the box leans on neither, and
    // nothing of the client is touched after it if the client went.
    const std::shared_ptr<Life> life = self;
    // The box runs the event loop: the reconnect timer and the socket go on
    // meanwhile, but start nothing that could ask on top of it.
    boxOpen = true;
    answer = ModalService::ShowMessageBox(message, caption, style | wxDIALOG_NO_PARENT, nullptr);
    if (!life->client) return false;
    boxOpen = false;
    return true;
}

void Client::CheckForUpdate() {
    if (!BeginTransfer()) return;
    link->Run([this](ServerStream& stream) -> ServerConnection::Completion {
        WireProtocol::FrameRead reply;
        if (WireProtocol::WriteCommand(stream, WireProtocol::CMD_VERSION_QUERY))
            reply = WireProtocol::ReadFrame(stream, WireProtocol::VERSION_BUFFER);
        else
            reply.error = "the connection failed";
        const bool broken = stream.Broken();
        return [this, reply, broken] { OnVersionReply(reply, broken); };
    });
}

void Client::OnVersionReply(const WireProtocol::FrameRead& reply, bool broken) {
    exchanging = false;
    if (!reply.ok) {
        // A broken link says so by itself; a link that is up but out of step is closed.
        if (!broken && connected) DropConnection(reply.error);
        return;
    }
    newestVersion = WireProtocol::FrameText(reply.data);
    if (!IsNewerVersion(newestVersion, version) || FileExists(ArchivePath())) return;
    int answer = 0;
    if (!Ask("A newer version of Korvadin is available. Would you like Korvadin to download this "
             "update now?",
             "Download Update?", wxYES_NO | wxSTAY_ON_TOP, answer))
        return;
    if (answer == wxYES) DownloadUpdate();
}

void Client::DownloadUpdate() {
    if (!BeginTransfer()) return;
    const std::string path = ArchivePath();
    link->Run([this, path](ServerStream& stream) -> ServerConnection::Completion {
        DownloadHooks hooks;
        hooks.total = [this, &stream](int32_t total) {
            stream.Post([this, total] {
                Log(wxString::Format("Downloading file ... %d bytes\n", total));
                downloadTotal = total;
                downloadReceived = 0;
            });
        };
        hooks.received = [this, &stream](int32_t received) {
            stream.Post([this, received] {
                downloadReceived = received;
                if (progressDialog) progressDialog->NoteReceived(received, downloadTotal);
            });
        };
        hooks.progress = [this, &stream](int percent) {
            stream.Post([this, percent] { PostProgress(percent); });
        };
        const DownloadOutcome outcome = ReceiveUpdateArchive(stream, path, hooks);
        const bool broken = stream.Broken();
        return [this, outcome, broken] { OnDownloadEnd(outcome, broken); };
    });
}

void Client::OnDownloadEnd(const DownloadOutcome& outcome, bool broken) {
    CloseProgressWindow();
    exchanging = false;
    if (!outcome.complete) {
        int answer = 0;
        if (!Ask("Error downloading update, please try again later.", "", wxOK | wxSTAY_ON_TOP,
                 answer))
            return;
        Log("failed !\n");
        // The rest of the transfer may still be on its way: the stream is out
        // of step, so the connection is started afresh.
        if (!broken && connected) DropConnection(outcome.error);
        return;
    }
    Log("Download Complete ...\n");
    std::string refusal;
    int answer = 0;
    if (CheckArchive(&refusal)) {
        if (!Ask("The newest version of Korvadin is ready to install. Install it now?",
                 "Install Update?", wxYES_NO | wxSTAY_ON_TOP, answer))
            return;
        if (answer == wxYES) InstallUpdate();
    } else {
        // The drummer chose this download a moment ago: say why it is gone.
        if (!Ask(wxString::FromUTF8(REFUSED_DOWNLOAD + refusal + "."), "Message",
                 wxOK | wxSTAY_ON_TOP, answer))
            return;
    }
    Log("done\n");
}

void Client::InstallUpdate() {
    if (!StartCarriedUpdater(settings.folder, this)) Log("The updater could not be started.\n");
}

bool Client::CheckArchive(std::string* refusal) {
    const std::string path = ArchivePath();
    const UpdateArchive archive = UpdateArchive::Open(path, settings.publicKey, version);
    const std::string why = archive.ok() ? archive.InstallRefusal() : archive.error;
    if (why.empty()) return true;
    std::remove(path.c_str());
    Log("Update refused: " + wxString::FromUTF8(why) + "\n");
    if (refusal) *refusal = why;
    return false;
}

void Client::PostProgress(int percent) {
    if (percent > 0) progress = percent;
    // Handed over from the connection's thread: the window follows the transfer.
    wxCommandEvent event(wxEVT_BUTTON, 0);
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void Client::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case CONNECT_ID:
            Connect();
            break;
        case DISCONNECT_ID:
            // A connection being made or in use is left to end its work.
            if (IsBusy()) break;
            connected = false;
            link->Close();
            Log("Connection Closed\n");
            break;
        case DOWNLOAD_ID:
            DownloadUpdate();
            break;
        default:
            OnDownloadProgress(event);
            break;
    }
}

void Client::OnDownloadProgress(wxCommandEvent&) {
    wxASSERT(wxIsMainThread());
    if (progress == 0) {
        if (progressDialog) return;
        progressDialog = new DownloadProgressDialog(
            "Downloading Update...", UpdateArchive::FILE_NAME, 100, this,
            wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME | wxPD_SMOOTH |
                wxPD_AUTO_HIDE | wxSTAY_ON_TOP);
        return;
    }
    if (progressDialog && progressDialog->Update(progress, downloadReceived, downloadTotal) &&
        progress > 99) {
        CloseProgressWindow();
        progress = 0;
    }
}

void Client::CloseProgressWindow() {
    if (progressDialog) {
        progressDialog->Destroy();
        progressDialog = nullptr;
    }
    progress = 0;
}

void Client::OnClose(wxCloseEvent&) {
    Hide();
}
