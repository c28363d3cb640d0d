#pragma once
// The update and error-report client: a hidden dialog that keeps a TCP
// connection to the update server named in the settings beside the program,
// describes the system, checks for a newer version, downloads and checks the
// update archive and hands it to the updater, and carries error and detail
// reports. The talk with the server runs on the connection's own thread
// (ServerConnection); its outcomes come back to the GUI thread, where the
// log, the questions and the progress window live. Closing the client
// cancels whatever transfer runs and waits for it to end.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <wx/dialog.h>

#include "net/NetSettings.h"

class ServerConnection;
class wxButton;
class wxCommandEvent;
class DownloadProgressDialog;
class wxTextCtrl;
struct DownloadOutcome;
namespace WireProtocol {
struct FrameRead;
}

class Client : public wxDialog {
public:
    static constexpr int CONNECT_ID = 100;
    static constexpr int DISCONNECT_ID = 101;
    static constexpr int DOWNLOAD_ID = 102;
    static constexpr int SOCKET_ID = 107;
    // How long one transfer may stall before it counts as failed.
    static constexpr int TRANSFER_TIMEOUT_S = 30;
    // Opens the box after a download whose archive the check refused; the
    // reason follows.
    static constexpr const char* REFUSED_DOWNLOAD =
        "The downloaded update was refused and removed: ";

    // `parent` is the main panel; `version` the running program's.
    Client(wxWindow* parent, const std::string& version, const NetSettings& settings);
    ~Client() override;

    // Connects to the server of the settings; without one it does nothing.
    void Connect();
    void SendOsInfo();
    // Starts sending the report; false when there is no connection (then
    // nothing is sent). `sent` is told on the GUI thread whether the whole
    // report went out, unless the client is gone by then.
    bool SendErrorReport(const std::string& text, std::function<void(bool sent)> sent = nullptr);
    void CheckForUpdate();
    void DownloadUpdate();
    // Writes out the updater beside the program and starts it; it closes the program.
    void InstallUpdate();

    bool IsConnected() const { return connected; }
    // Connecting, a version check or download under way, or one of the
    // client's boxes open: while one is, no connection is made and nothing
    // starts that could ask a second question on top of it.
    bool IsBusy() const { return connecting || exchanging || boxOpen; }
    // The update archive's place: beside the program.
    std::string ArchivePath() const;
    // Checks the archive beside the program as the maker's signing tool
    // does; a refused one is removed and `refusal` (when given) says why.
    // Returns whether it may be installed.
    bool CheckArchive(std::string* refusal = nullptr);
    // The log's text (tests and the error report read it).
    wxString GetLog() const;
    void SetTransferTimeout(int seconds);
    // The operating system's description as sent to the server.
    static std::string OsDescription();

    wxTextCtrl* log = nullptr;
    DownloadProgressDialog* progressDialog = nullptr;
    int progress = 0;
    // The download's size and the bytes received so far, for the times the
    // progress window shows.
    int32_t downloadTotal = 0;
    int32_t downloadReceived = 0;
    std::string server;
    int port = NetSettings::DEFAULT_PORT;
    std::string newestVersion;

private:
    void Log(const wxString& text);
    void ConnectTo(const std::string& address);
    void OnConnected(bool ok);
    void OnLost();
    void OnButton(wxCommandEvent& event);
    void OnDownloadProgress(wxCommandEvent& event);
    void OnClose(class wxCloseEvent& event);
    void OnVersionReply(const WireProtocol::FrameRead& reply, bool broken);
    void OnDownloadEnd(const DownloadOutcome& outcome, bool broken);
    // Closes a connection whose stream can no longer be trusted to be in step.
    void DropConnection(const wxString& why);
    // Whether a version check or download may start now; says why not.
    bool BeginTransfer();
    // Sends `command` with `text` as its frame, logging `announce` and then
    // `done` or the failure; false when there is no connection.
    bool SendText(unsigned char command, const std::string& text, const char* announce,
                  const char* done, std::function<void(bool)> sent);
    // A message box of the client; false when the client went while it was open.
    bool Ask(const wxString& message, const wxString& caption, long style, int& answer);
    void PostProgress(int percent);
    void CloseProgressWindow();

    std::string version;
    NetSettings settings;
    bool connected = false;
    bool connecting = false;
    bool exchanging = false;
    bool boxOpen = false;
    // Who waits for each text still going out, in the order they were sent.
    std::deque<std::function<void(bool)>> reportsSent;
    // Shared with whatever hands work back from other threads (the name
    // look-up, the connection's thread): it reaches the client only while
    // the client exists.
    struct Life {
        std::mutex lock;
        Client* client = nullptr;
    };
    std::shared_ptr<Life> self;
    std::unique_ptr<ServerConnection> link;
};
