// A stand-in for the program in the update tests: it runs the real update
// client beside itself the way the program does (answering its
// questions with Yes), closes on SIGTERM like the program's close box, and
// opens the error-report window for a crash report ("crashReport.txt") left
// in its folder, as the program does at its next start.
//
//   UpdateClientHarness                 run the client until closed
//   UpdateClientHarness --print-version print the version and end

#include "net/Client.h"
#include "net/DeviceFacts.h"
#include "net/ERRdialog.h"
#include "net/NetSettings.h"
#include "net/NetTimer.h"
#include "net/SystemReport.h"
#include "widgets/GButton.h"
#include "widgets/ModalService.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace {

const char* const VERSION = "0.521";
// The description the error report is sent with.
const char* const DESCRIPTION_VARIABLE = "KORVADIN_HARNESS_DESCRIPTION";

// The report a crashed run left, removed once read.
std::string TakeCrashReport() {
    std::ifstream file("crashReport.txt", std::ios::binary);
    if (!file) return {};
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    std::remove("crashReport.txt");
    return text;
}

void Note(const std::string& file, const std::string& line) {
    std::ofstream(file, std::ios::app) << line << "\n";
}

class HarnessApp : public wxApp {
public:
    bool OnInit() override {
        ModalService::SetAnswerer([](const ModalRequest& request) {
            Note("harness-messages.txt",
                 request.caption.ToStdString() + "|" + request.message.ToStdString());
            ModalAnswer answer;
            answer.code = (request.style & wxYES_NO) ? wxYES : wxOK;
            return answer;
        });
        SetSignalHandler(SIGTERM, [](int) {
            if (wxTheApp->GetTopWindow()) wxTheApp->GetTopWindow()->Close(true);
        });
        frame = new wxFrame(nullptr, wxID_ANY, "Korvadin harness");
        SetTopWindow(frame);
        client = new Client(frame, VERSION, NetSettings::Load());
        // The client goes with the frame; nothing may reach it afterwards.
        frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == frame) {
                timer.reset();
                SaveLog();
                client = nullptr;
            }
            event.Skip();
        });
        timer = std::make_unique<NetTimer>(client, 500);
        systemReport = std::make_unique<SystemReport>([] {
            SystemFacts facts;
            facts.version = VERSION;
            GatherDeviceFacts(nullptr, nullptr, nullptr, facts);
            return facts;
        });
        const std::string crash = TakeCrashReport();
        if (!crash.empty()) ReportCrash(crash);
        logTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { SaveLog(); });
        logTimer.Start(100);
        Note("harness-started.txt", std::to_string(::getpid()));
        return true;
    }

    int OnExit() override {
        logTimer.Stop();
        timer.reset();
        Note("harness-ended.txt", "ended");
        return 0;
    }

private:
    void SaveLog() {
        if (client)
            std::ofstream("harness-log.txt", std::ios::trunc) << client->GetLog().ToStdString();
    }

    // The error-report window, filled and sent once the client is connected.
    void ReportCrash(const std::string& crash) {
        ERRdialog* dialog = ShowErrorDialog(crash, client, systemReport.get(), {});
        const char* description = std::getenv(DESCRIPTION_VARIABLE);
        dialog->description->ChangeValue(description ? description : "");
        // The report goes out in the background; its outcome is noted once
        // the window says it.
        sendTimer.Bind(wxEVT_TIMER, [this, dialog](wxTimerEvent&) {
            if (pressed) {
                const std::string status = dialog->status->GetLabel().ToStdString();
                if (status == "Connected...\n") return;
                sendTimer.Stop();
                Note("harness-report-status.txt", status);
                return;
            }
            if (!client || !client->IsConnected() || client->newestVersion.empty()) return;
            pressed = true;
            wxMouseEvent up(wxEVT_LEFT_UP);
            up.SetEventObject(dialog->okButton);
            dialog->okButton->GetEventHandler()->ProcessEvent(up);
        });
        sendTimer.Start(100);
    }

    wxFrame* frame = nullptr;
    Client* client = nullptr;
    std::unique_ptr<NetTimer> timer;
    std::unique_ptr<SystemReport> systemReport;
    wxTimer logTimer, sendTimer;
    bool pressed = false;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(HarnessApp);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--print-version") == 0) {
        std::printf("%s\n", VERSION);
        return 0;
    }
    return wxEntry(argc, argv);
}
