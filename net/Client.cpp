#include "net/Client.h"

#include "net/DownloadProgressDialog.h"
#include "net/SocketStream.h"
#include "net/UpdateArchive.h"
#include "net/UpdateDownload.h"
#include "net/VersionOrder.h"
#include "net/WireProtocol.h"
#include "widgets/ModalService.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/stat.h>
#include <thread>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/progdlg.h>
#include <wx/socket.h>
#include <wx/textctrl.h>
#include <wx/thread.h>
#include <wx/utils.h>

namespace {

const wxSize CLIENT_SIZE(300, 400);
const wxPoint LOG_POSITION(10, 175);
const wxSize LOG_SIZE(280, 175);
// Unasked bytes from the server are read away, at most this much per event.
constexpr size_t DRAIN_LIMIT = 64 * 1024;

bool FileExists(const char* name) {
    struct stat info;
    return ::stat(name, &info) == 0;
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
    Bind(wxEVT_SOCKET, &Client::OnSocketEvent, this, SOCKET_ID);
    Bind(wxEVT_CLOSE_WINDOW, &Client::OnClose, this);

    socket = new wxSocketClient(wxSOCKET_NONE);
    socket->SetEventHandler(*this, SOCKET_ID);
    socket->SetNotify(wxSOCKET_INPUT_FLAG | wxSOCKET_CONNECTION_FLAG | wxSOCKET_LOST_FLAG);
    socket->Notify(true);
    socket->SetTimeout(TRANSFER_TIMEOUT_S);
    if (!socket->IsConnected()) Connect();
}

Client::~Client() {
    {
        std::lock_guard<std::mutex> guard(self->lock);
        self->client = nullptr;
    }
    CloseProgressWindow();
    socket->Notify(false);
    socket->Destroy();
}

void Client::Log(const wxString& text) {
    log->AppendText(text);
}

wxString Client::GetLog() const {
    return log->GetValue();
}

bool Client::IsConnected() const {
    return socket->IsConnected();
}

void Client::SetTransferTimeout(int seconds) {
    socket->SetTimeout(seconds);
}

std::string Client::OsDescription() {
    return wxGetOsDescription().ToStdString(wxConvUTF8);
}

void Client::Connect() {
    if (busy) return;
    Log("Connecting to Korvadin Server ...\n");
    if (IsIpv4Address(server)) {
        ConnectTo(server);
        return;
    }
    // A name look-up can take seconds: it runs off the GUI thread and the
    // connection starts when its answer comes back.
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
    wxIPV4address where;
    if (address.empty() || !where.Hostname(address) || !where.Service(port)) {
        socket->Close();
        Log("Connection Lost\n");
        return;
    }
    socket->Connect(where, false);
}

void Client::OnSocketEvent(wxSocketEvent& event) {
    // A transfer lets the event loop run; the socket's own events must not
    // start a second conversation in the middle of it.
    if (busy) {
        if (event.GetSocketEvent() == wxSOCKET_LOST) lostWhileBusy = true;
        return;
    }
    switch (event.GetSocketEvent()) {
        case wxSOCKET_CONNECTION:
            if (socket->IsConnected()) {
                Log("Connection established\n");
                SendOsInfo();
                CheckForUpdate();
                return;
            }
            break;
        case wxSOCKET_INPUT:
            if (socket->IsConnected()) {
                // Nothing was asked: whatever arrives is not ours to keep.
                char discard[4096];
                socket->SetFlags(wxSOCKET_NOWAIT);
                for (size_t drained = 0; drained < DRAIN_LIMIT; drained += sizeof discard) {
                    socket->Read(discard, sizeof discard);
                    if (socket->Error() || socket->LastReadCount() == 0) break;
                }
                return;
            }
            break;
        default:
            break;
    }
    socket->Close();
    Log("Connection Lost\n");
}

void Client::DropConnection(const wxString& why) {
    Log(why + "\n");
    socket->Close();
    Log("Connection Closed\n");
}

void Client::EndTransfer() {
    busy = false;
    const bool lost = lostWhileBusy || (!socket->IsConnected() && socket->IsOk());
    lostWhileBusy = false;
    if (lost) {
        socket->Close();
        Log("Connection Lost\n");
    }
}

bool Client::SendText(unsigned char command, const std::string& text, const wxString& announce,
                      const wxString& done) {
    if (!socket->IsConnected() || busy) return false;
    busy = true;
    SocketStream stream(*socket);
    bool sent = WireProtocol::WriteCommand(stream, command);
    Log(announce);
    sent = sent && WireProtocol::WriteTextFrame(stream, text);
    Log(sent ? done : wxString("failed !\n"));
    EndTransfer();
    return sent;
}

void Client::SendOsInfo() {
    SendText(WireProtocol::CMD_OS_INFO, OsDescription(), "Sending OS Information.\n",
             "OS info Sent.\n");
}

bool Client::SendErrorReport(const std::string& text) {
    return SendText(WireProtocol::CMD_ERROR_REPORT, text, "Sending Error Report.\n", "");
}

// A version check or a download needs the connection and no other transfer
// under way; socket events that come meanwhile must not start a second one.
bool Client::BeginTransfer() {
    if (!socket->IsConnected()) {
        Log("Not connected to Korvadin Server\n");
        return false;
    }
    if (busy) return false;
    busy = true;
    return true;
}

void Client::CheckForUpdate() {
    if (!BeginTransfer()) return;
    SocketStream stream(*socket);
    WireProtocol::FrameRead reply;
    if (WireProtocol::WriteCommand(stream, WireProtocol::CMD_VERSION_QUERY))
        reply = WireProtocol::ReadFrame(stream, WireProtocol::VERSION_BUFFER);
    if (reply.ok) newestVersion = WireProtocol::FrameText(reply.data);
    EndTransfer();
    if (!reply.ok) {
        if (socket->IsConnected()) DropConnection(reply.error);
        return;
    }

    if (IsNewerVersion(newestVersion, version) && !FileExists(UpdateArchive::FILE_NAME)) {
        const int answer = ModalService::ShowMessageBox(
            "A newer version of Korvadin is available. Would you like Korvadin to download this "
            "update now?",
            "Download Update?", wxYES_NO | wxSTAY_ON_TOP, this);
        if (answer == wxYES) DownloadUpdate();
    }
}

void Client::DownloadUpdate() {
    if (!BeginTransfer()) return;
    SocketStream stream(*socket);
    DownloadHooks hooks;
    hooks.total = [this](int32_t total) {
        Log(wxString::Format("Downloading file ... %d bytes\n", total));
        downloadTotal = total;
        downloadReceived = 0;
    };
    hooks.received = [this](int32_t received) { downloadReceived = received; };
    hooks.progress = [this](int percent) { PostProgress(percent); };
    const DownloadOutcome outcome = ReceiveUpdateArchive(stream, UpdateArchive::FILE_NAME, hooks);
    CloseProgressWindow();
    EndTransfer();

    if (!outcome.complete) {
        ModalService::ShowMessageBox("Error downloading update, please try again later.", "",
                                     wxOK | wxSTAY_ON_TOP, this);
        Log("failed !\n");
        // The rest of the transfer may still be on its way: the stream is out
        // of step, so the connection is started afresh.
        if (socket->IsConnected()) DropConnection(outcome.error);
        return;
    }
    Log("Download Complete ...\n");
    if (CheckArchive()) {
        const int answer = ModalService::ShowMessageBox(
            "The newest version of Korvadin is ready to install. Install it now?",
            "Install Update?", wxYES_NO | wxSTAY_ON_TOP, this);
        if (answer == wxYES) InstallUpdate();
    }
    Log("done\n");
}

bool Client::CheckArchive() {
    const UpdateArchive archive =
        UpdateArchive::Open(UpdateArchive::FILE_NAME, settings.publicKey, version);
    if (archive.ok()) return true;
    std::remove(UpdateArchive::FILE_NAME);
    Log("Update refused: " + wxString::FromUTF8(archive.error) + "\n");
    return false;
}

void Client::PostProgress(int percent) {
    if (percent > 0) progress = percent;
    // The progress event is handled at once, on this (the GUI) thread, so
    // the window follows the transfer; then the window is redrawn while the
    // socket's own events and user input wait until the transfer is over.
    wxCommandEvent event(wxEVT_BUTTON, 0);
    event.SetEventObject(this);
    ProcessWindowEvent(event);
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
}

void Client::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case CONNECT_ID:
            Connect();
            break;
        case DISCONNECT_ID:
            if (busy) break;
            socket->Close();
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
