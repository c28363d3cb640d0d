/*
 * Drives the error report window and the About window against a local TestUpdateServer, pressing
 * their picture buttons with mouse events sent straight to them and pumping the event loop until a
 * condition holds. Each test connects a Client to a server that is either up or already stopped.
 * It then shows a window bound to that client and to a SystemReport built from fixed facts, so the
 * text the server receives can be compared exactly with SystemReport::Build. TearDown destroys any
 * client still held, so tests that destroy the client themselves set the pointer to null first.
 */
#include "NetGuiTest.h"
#include "TestUpdateServer.h"
#include "net/AboutDialog.h"
#include "net/Client.h"
#include "net/ERRdialog.h"
#include "net/SystemReport.h"
#include "widgets/GButton.h"
#include "widgets/ModalService.h"

#include <gtest/gtest.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using NetGuiTest::Pump;

const char* const CRASH_REPORT =
    "Korvadin crashed: signal 11 (SIGSEGV)\nBacktrace:\n#0 somewhere\n";

// A press of a picture button, as the mouse gives it.
void Press(GButton* button) {
    // Down then up go straight to the button's own handler, so the press takes effect with no real
    // pointer over a shown window.
    wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
    down.SetEventObject(button);
    up.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(down);
    button->GetEventHandler()->ProcessEvent(up);
}

// The facts are fixed, so every Build gives the same text and the expected report can be rebuilt
// inside the test.
SystemFacts Facts() {
    SystemFacts facts;
    facts.version = "0.521";
    facts.osDescription = "Test OS";
    facts.audioInputs = {{"ALSA", {"hw:0"}}};
    return facts;
}

class ReportWindowsTest : public ::testing::Test {
protected:
    // With serverUp false the server is stopped after its port is taken, so the client's
    // connection fails. Readiness is then the log saying the connection was lost, not the client
    // having learned version 0.5. Either way the wait is capped at five seconds and the log is
    // printed on failure.
    void Connect(bool serverUp) {
        server = std::make_unique<TestUpdateServer>();
        TestUpdateServer::Behaviour behaviour;
        behaviour.version = "0.5";
        server->SetBehaviour(behaviour);
        const int port = server->Port();
        if (!serverUp) server->Stop();
        client = new Client(nullptr, "0.521", NetGuiTest::LocalSettings(port));
        const bool ready =
            serverUp ? Pump(5000, [&] { return client->newestVersion == "0.5"; })
                     : Pump(5000, [&] { return client->GetLog().Contains("Connection Lost"); });
        ASSERT_TRUE(ready) << client->GetLog();
    }
    void TearDown() override {
        // Destroy is carried out by the event loop, so the short pump lets it finish before the
        // next test builds its own client.
        if (client) client->Destroy();
        Pump(50);
    }

    std::unique_ptr<TestUpdateServer> server;
    Client* client = nullptr;
    SystemReport systemReport{Facts};
};

TEST_F(ReportWindowsTest, ErrorReportSendsTheCrashTheSystemAndTheDescription) {
    Connect(true);
    ERRdialog* dialog =
        ShowErrorDialog(CRASH_REPORT, client, &systemReport, NetGuiTest::Pictures());
    bool gone = false;
    NetGuiTest::NoteDestruction(*dialog, gone);
    EXPECT_EQ(dialog->GetTitle(), "Send Error Report");
    EXPECT_EQ(dialog->GetSize(), wxSize(396, 450));
    EXPECT_EQ(dialog->status->GetLabel(), "Click OK to send an error report.");
    dialog->description->ChangeValue("I hit the snare twice");
    EXPECT_FALSE(NetGuiTest::Screenshot(*dialog, "korvadin-error-report.png").empty());

    // The second press must not queue another report, so the count is checked as exactly one after
    // an extra 200 ms pump.
    Press(dialog->okButton);
    Press(dialog->okButton);  // a second press sends nothing more
    // The report goes out while the window stays responsive.
    EXPECT_EQ(dialog->status->GetLabel(), "Connected...\n");
    ASSERT_TRUE(Pump(3000, [&] {
        return dialog->status->GetLabel() == "Sent Error Report Successfully.\n";
    })) << dialog->status->GetLabel();
    ASSERT_TRUE(Pump(3000, [&] { return !server->ErrorReports().empty(); }));
    Pump(200);
    ASSERT_EQ(server->ErrorReports().size(), 1u);
    // The server receives the crash text, a blank line, the system report, then a blank line and
    // the user's description under its heading.
    EXPECT_EQ(server->ErrorReports()[0], std::string(CRASH_REPORT) + "\n\n" + systemReport.Build() +
                                             "\n\nError Description:\nI hit the snare twice");
    // The outcome stays readable, then the window goes by itself.
    EXPECT_TRUE(Pump(ERRdialog::CLOSE_DELAY_MS + 2000, [&] { return gone; }));
}

TEST_F(ReportWindowsTest, ErrorReportSaysWhenItCouldNotBeSent) {
    Connect(false);
    ERRdialog* dialog =
        ShowErrorDialog(CRASH_REPORT, client, &systemReport, NetGuiTest::Pictures());
    wxArrayString labels;
    // Records the label at each paint, so even a brief "Connected..." shown before the failure
    // would be caught.
    dialog->status->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        labels.Add(dialog->status->GetLabel());
        event.Skip();
    });
    Press(dialog->okButton);
    // With the server down, the failure shows at once without any pumping, and nothing is logged
    // as being sent.
    EXPECT_EQ(dialog->status->GetLabel(), "Sending Error Report Failed.\n");
    EXPECT_EQ(labels.Index("Connected...\n"), wxNOT_FOUND);
    EXPECT_FALSE(client->GetLog().Contains("Sending Error Report."));
    Press(dialog->cancelButton);
    Pump(100);
}

TEST_F(ReportWindowsTest, AboutWindowSendsTheDetailReportAndSaysWhetherItWent) {
    // Each pass connects a fresh client and destroys it at the end, nulling the pointer so
    // TearDown does not destroy it twice.
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "server up" : "server down");
        Connect(up);
        ModalAnswer ok;
        ok.code = wxOK;
        // Answers every modal box with OK and records what was asked, so the outcome message can
        // be checked with no user present.
        ScopedModalAnswerer answers(ok);
        auto* about = new AboutDialog(nullptr, "0.521", "http://www.korvadin.org", client,
                                      &systemReport, NetGuiTest::Pictures());
        EXPECT_FALSE(about->IsShown());
        EXPECT_EQ(about->GetTitle(), "About Korvadin");
        EXPECT_EQ(about->link->GetLabel(), "www.korvadin.org");
        EXPECT_EQ(about->link->GetURL(), "http://www.korvadin.org");
        about->Show();
        if (up) {
            EXPECT_FALSE(NetGuiTest::Screenshot(*about, "korvadin-about.png").empty());
        }
        Press(about->sendButton);
        // Said once the report went out (at once when it cannot go).
        Pump(3000, [&] { return !answers.Requests().empty(); });
        ASSERT_EQ(answers.Requests().size(), 1u);
        EXPECT_EQ(answers.Requests()[0].caption, "Message");
        EXPECT_EQ(answers.Requests()[0].message,
                  up ? AboutDialog::REPORT_SENT : AboutDialog::REPORT_NOT_SENT);
        if (up) {
            ASSERT_TRUE(Pump(3000, [&] { return !server->ErrorReports().empty(); }));
            // From the About window the server gets the system report alone, with no crash text or
            // description around it.
            EXPECT_EQ(server->ErrorReports()[0], systemReport.Build());
        }
        about->Destroy();
        client->Destroy();
        client = nullptr;
        Pump(50);
    }
}

// The error report window has no parent; it must not keep the program
// running once the main window (and with it the client) is gone.
TEST_F(ReportWindowsTest, ErrorReportWindowGoesWithTheClient) {
    Connect(true);
    ERRdialog* dialog =
        ShowErrorDialog(CRASH_REPORT, client, &systemReport, NetGuiTest::Pictures());
    bool gone = false;
    NetGuiTest::NoteDestruction(*dialog, gone);
    Pump(100);
    // Destroying the client alone must bring the error window down within ten seconds; the test
    // never closes the dialog itself.
    client->Destroy();
    client = nullptr;
    EXPECT_TRUE(Pump(10000, [&] { return gone; }));
}

TEST_F(ReportWindowsTest, AboutWindowOnlyHidesAndComesBackTheSame) {
    auto* about = new AboutDialog(nullptr, "0.521", "http://www.korvadin.org", nullptr, nullptr,
                                  NetGuiTest::Pictures());
    // Each time the window is let come up fully before it is hidden: the
    // window system reports a late map as shown.
    for (GButton* button : {about->okButton, about->cancelButton}) {
        about->Show();
        Pump(100);
        Press(button);
        Pump(50);
        EXPECT_FALSE(about->IsShown());
    }
    about->Show();
    Pump(100);
    // Close, like OK and Cancel, only hides the window, so the same pointer can be shown again
    // before it is really destroyed.
    about->Close();
    Pump(50);
    EXPECT_FALSE(about->IsShown());
    about->Show();  // the same window, still there
    EXPECT_TRUE(about->IsShown());
    about->Destroy();
}

}  // namespace
