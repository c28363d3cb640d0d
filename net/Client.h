#pragma once
// The update and error-report client: a hidden dialog that keeps a TCP
// connection to the maker's update server, describes the system, checks for
// a newer version, downloads and checks the update archive and hands it to
// the updater, and carries error and detail reports. Everything runs on the
// GUI thread, driven by the socket's events.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <wx/dialog.h>

#include "net/NetSettings.h"

class wxButton;
class wxCommandEvent;
class DownloadProgressDialog;
class wxSocketClient;
class wxSocketEvent;
class wxTextCtrl;

class Client : public wxDialog {
public:
    static constexpr int CONNECT_ID = 100;
    static constexpr int DISCONNECT_ID = 101;
    static constexpr int DOWNLOAD_ID = 102;
    static constexpr int SOCKET_ID = 107;
    // How long one transfer may stall before it counts as failed.
    static constexpr int TRANSFER_TIMEOUT_S = 30;

    // `parent` is the main panel; `version` the running program's.
    Client(wxWindow* parent, const std::string& version, const NetSettings& settings);
    ~Client() override;

    void Connect();
    void SendOsInfo();
    // Whether the whole report went out.
    bool SendErrorReport(const std::string& text);
    void CheckForUpdate();
    void DownloadUpdate();
    // Writes out the updater and starts it; it closes the program.
    void InstallUpdate();

    bool IsConnected() const;
    bool IsBusy() const { return busy; }
    // Checks the archive in the working folder; a refused one is removed.
    // Returns whether it may be installed.
    bool CheckArchive();
    // The log's text (tests and the error report read it).
    wxString GetLog() const;
    void SetTransferTimeout(int seconds);
    // The operating system's description as sent to the server.
    static std::string OsDescription();

    wxSocketClient* socket = nullptr;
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
    void OnSocketEvent(wxSocketEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnDownloadProgress(wxCommandEvent& event);
    void OnClose(class wxCloseEvent& event);
    // Closes a connection whose stream can no longer be trusted to be in step.
    void DropConnection(const wxString& why);
    // Whether a version check or download may start now; says why not.
    bool BeginTransfer();
    // After a transfer: a loss noticed during it is handled now.
    void EndTransfer();
    // Sends `command` with `text` as its frame, logging `announce` and then
    // `done` or the failure; whether all of it went out.
    bool SendText(unsigned char command, const std::string& text, const wxString& announce,
                  const wxString& done);
    void PostProgress(int percent);
    void CloseProgressWindow();

    std::string version;
    NetSettings settings;
    bool busy = false;
    bool lostWhileBusy = false;
    // Shared with name look-ups running off the GUI thread: they hand their
    // answer back only while the client (and so the application) exists.
    struct Life {
        std::mutex lock;
        Client* client = nullptr;
    };
    std::shared_ptr<Life> self;
};
