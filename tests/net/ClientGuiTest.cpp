#include "ArchiveMaker.h"
#include "NetGuiTest.h"
#include "TestUpdateServer.h"
#include "net/Client.h"
#include "net/DownloadProgressDialog.h"
#include "net/NetTimer.h"
#include "net/UpdateArchive.h"
#include "net/WireProtocol.h"
#include "widgets/ModalService.h"

#include <algorithm>
#include <random>
#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/progdlg.h>

namespace {

using Mode = TestUpdateServer::Mode;
using NetGuiTest::Pump;

const char* const DOWNLOAD_QUESTION = "Download Update?";
const char* const INSTALL_QUESTION = "Install Update?";
const char* const DOWNLOAD_ERROR = "Error downloading update, please try again later.";

// Bytes that no compression shrinks, as sound files are.
std::string RandomBytes(size_t size) {
    std::minstd_rand random(7);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// What an open box does for `ms` milliseconds: its own event loop runs
// (timers, socket events and posted calls go on), as a modal box's does.
void HoldOpen(int ms) {
    wxGUIEventLoop loop;
    wxTimer answered;
    answered.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    answered.StartOnce(ms);
    loop.Run();
}

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override { std::remove(UpdateArchive::FILE_NAME); }
    void TearDown() override {
        if (client) client->Destroy();
        Pump(50);
        std::remove(UpdateArchive::FILE_NAME);
    }

    // A signed update for "0.6", large enough for several chunks.
    std::vector<unsigned char> Update(const TestKeys& by) {
        return MakeSignedArchive({Executable("Korvadin", "#!/bin/sh\necho 0.6\n"),
                                  {"Data/notes.txt", std::string(2000, 'n')}},
                                 "0.6", by);
    }

    void StartServer(TestUpdateServer::Behaviour behaviour) {
        server = std::make_unique<TestUpdateServer>(behaviour);
    }
    void StartClient(int port) {
        client = new Client(nullptr, "0.521", NetGuiTest::LocalSettings(port, keys.PublicHex()));
        client->SetTransferTimeout(5);
    }
    bool WaitForLog(const std::string& text, int ms = 5000) {
        return Pump(ms, [&] { return Log().find(text) != std::string::npos; });
    }
    std::string Log() const { return client->GetLog().ToStdString(); }
    size_t Count(const std::string& text) const {
        size_t count = 0;
        const std::string log = Log();
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }
    // Answers every question and notes it; `download` answers the download offer.
    ModalService::Answerer Answers(int download) {
        return [this, download](const ModalRequest& request) {
            asked.push_back(request.caption.ToStdString() + "|" + request.message.ToStdString());
            ModalAnswer answer;
            answer.code = request.caption == DOWNLOAD_QUESTION  ? download
                          : request.caption == INSTALL_QUESTION ? wxNO
                                                                : wxOK;
            return answer;
        };
    }
    bool Asked(const std::string& caption) const {
        for (const std::string& question : asked)
            if (question.rfind(caption + "|", 0) == 0) return true;
        return false;
    }

    TestKeys keys;
    std::unique_ptr<TestUpdateServer> server;
    Client* client = nullptr;
    std::vector<std::string> asked;
};

TEST_F(ClientTest, ConnectionDescribesTheSystemAndAsksTheVersionOnce) {
    TestUpdateServer::Behaviour behaviour;
    behaviour.version = "0.521";
    StartServer(behaviour);
    ScopedModalAnswerer answers(Answers(wxNO));
    StartClient(server->Port());
    ASSERT_TRUE(Pump(5000, [&] { return client->newestVersion == "0.521"; })) << Log();
    Pump(300);
    EXPECT_EQ(Log(),
              "Client ready\nConnecting to Korvadin Server ...\nConnection established\n"
              "Sending OS Information.\nOS info Sent.\n");
    EXPECT_EQ(server->OsDescriptions(), std::vector<std::string>{Client::OsDescription()});
    // One conversation per connection, however many socket events came.
    EXPECT_EQ(server->Commands(),
              (std::vector<int>{WireProtocol::CMD_OS_INFO, WireProtocol::CMD_VERSION_QUERY}));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(client->GetTitle(), "Client");
    EXPECT_FALSE(client->IsShown());
}

// A server given by name is looked up off the GUI thread; a name that does
// not resolve counts as a lost connection.
TEST_F(ClientTest, ServerNamesAreLookedUpWithoutBlocking) {
    TestUpdateServer::Behaviour behaviour;
    behaviour.version = "0.5";
    StartServer(behaviour);
    ScopedModalAnswerer answers(Answers(wxNO));
    NetSettings settings = NetGuiTest::LocalSettings(server->Port(), keys.PublicHex());
    settings.server = "localhost";
    client = new Client(nullptr, "0.521", settings);
    ASSERT_TRUE(Pump(5000, [&] { return client->newestVersion == "0.5"; })) << Log();
    client->Destroy();

    settings.server = "no-such-host.invalid";
    client = new Client(nullptr, "0.521", settings);
    ASSERT_TRUE(WaitForLog("Connection Lost\n", 10000)) << Log();
    // A client that goes while its look-up runs is left alone by it.
    client->Connect();
    client->Destroy();
    client = nullptr;
    Pump(200);
}

TEST_F(ClientTest, OnlyANewerVersionWithoutAWaitingArchiveIsOffered) {
    const struct {
        const char* version;
        bool archiveWaiting;
        bool offered;
    } cases[] = {
        {"0.6", false, true}, {"0.521", false, false}, {"0.5", false, false}, {"0.6", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.archiveWaiting ? " with an archive waiting" : ""));
        TestUpdateServer::Behaviour behaviour;
        behaviour.version = c.version;
        StartServer(behaviour);
        if (c.archiveWaiting) WriteFile(UpdateArchive::FILE_NAME, std::string("waiting"));
        asked.clear();
        ScopedModalAnswerer answers(Answers(wxNO));
        StartClient(server->Port());
        ASSERT_TRUE(Pump(5000, [&] { return client->newestVersion == c.version; })) << Log();
        Pump(100);
        EXPECT_EQ(Asked(DOWNLOAD_QUESTION), c.offered);
        if (c.offered) {
            EXPECT_EQ(asked[0],
                      "Download Update?|A newer version of Korvadin is available. Would you like "
                      "Korvadin to download this update now?");
        }
        client->Destroy();
        client = nullptr;
        std::remove(UpdateArchive::FILE_NAME);
    }
}

TEST_F(ClientTest, DownloadShowsProgressChecksTheArchiveAndOffersToInstall) {
    TestUpdateServer::Behaviour behaviour;
    behaviour.archive = Update(keys);
    behaviour.chunk = 700;
    StartServer(behaviour);
    ScopedModalAnswerer answers(Answers(wxYES));
    StartClient(server->Port());
    ASSERT_TRUE(WaitForLog("done\n")) << Log();
    EXPECT_NE(Log().find("Downloading file ... " + std::to_string(behaviour.archive.size()) +
                         " bytes\nDownload Complete ...\ndone\n"),
              std::string::npos)
        << Log();
    EXPECT_TRUE(Asked(INSTALL_QUESTION));
    const std::string archive = ReadFile(UpdateArchive::FILE_NAME);
    EXPECT_EQ(std::vector<unsigned char>(archive.begin(), archive.end()), behaviour.archive);
    // The progress window went away at 100 percent.
    EXPECT_EQ(client->progressDialog, nullptr);
    EXPECT_EQ(client->progress, 0);
}

// An archive the check refuses is removed, never offered, and the drummer who
// chose the download is told why: one signed by a stranger, and one the maker
// signed that brings no program (the updater would close the running program
// only to put it back).
TEST_F(ClientTest, RefusedArchiveIsRemovedNotOfferedAndTheDrummerToldWhy) {
    const TestKeys stranger;
    const std::string noProgram =
        "the archive holds no 'Korvadin' at its top: the updater would put the old program back";
    const struct {
        const char* what;
        std::vector<unsigned char> archive;
        std::string reason;
    } cases[] = {
        {"signed by a stranger", Update(stranger), "the archive's signature does not match"},
        {"signed by the maker without the program",
         MakeSignedArchive({{"Data/notes.txt", std::string(2000, 'n')}}, "0.6", keys), noProgram},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestUpdateServer::Behaviour behaviour;
        behaviour.archive = c.archive;
        StartServer(behaviour);
        asked.clear();
        ScopedModalAnswerer answers(Answers(wxYES));
        StartClient(server->Port());
        ASSERT_TRUE(WaitForLog("done\n")) << Log();
        EXPECT_NE(Log().find("Update refused: " + c.reason + "\n"), std::string::npos) << Log();
        EXPECT_FALSE(Asked(INSTALL_QUESTION));
        EXPECT_FALSE(FileExists(UpdateArchive::FILE_NAME));
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), std::string("Message|") + Client::REFUSED_DOWNLOAD + c.reason + ".");
        client->Destroy();
        client = nullptr;
        Pump(50);
    }
}

// A broken or hostile server ends the download with the error box and no
// archive; the client stays usable and connects again.
TEST_F(ClientTest, BrokenDownloadsLeaveNoArchiveAndTheClientUsable) {
    for (Mode mode : {Mode::ChunkTooLong, Mode::NegativeChunk, Mode::NegativeTotal, Mode::HugeTotal, Mode::CloseMidDownload}) {
        SCOPED_TRACE(int(mode));
        TestUpdateServer::Behaviour behaviour;
        behaviour.archive = Update(keys);
        behaviour.mode = mode;
        StartServer(behaviour);
        asked.clear();
        ScopedModalAnswerer answers(Answers(wxYES));
        StartClient(server->Port());
        ASSERT_TRUE(WaitForLog("failed !\n")) << Log();
        EXPECT_EQ(Log().find("Download Complete"), std::string::npos);
        EXPECT_TRUE(Asked(""));
        EXPECT_EQ(asked.back(), std::string("|") + DOWNLOAD_ERROR);
        EXPECT_FALSE(FileExists(UpdateArchive::FILE_NAME));
        EXPECT_FALSE(FileExists(std::string(UpdateArchive::FILE_NAME) + ".part"));
        EXPECT_EQ(client->progressDialog, nullptr);
        // Usable: a fresh connection runs the conversation again.
        TestUpdateServer::Behaviour calm;
        calm.version = "0.5";
        server->SetBehaviour(calm);
        client->Connect();
        ASSERT_TRUE(Pump(5000, [&] { return client->newestVersion == "0.5"; })) << Log();
        client->Destroy();
        client = nullptr;
    }
}

// The error box of a download that the server broke off, held open while
// the reconnect timer ticks: no second question of the client comes on top
// of it (the connection is not made again while it is open). Once it is
// answered, the next tick connects and the download is offered again.
TEST_F(ClientTest, NoQuestionComesOnTopOfTheErrorBoxHeldOpenAcrossReconnects) {
    TestUpdateServer::Behaviour behaviour;
    behaviour.archive = Update(keys);
    behaviour.mode = Mode::CloseMidDownload;
    StartServer(behaviour);
    int open = 0;                    // the client's boxes open at this moment
    std::vector<std::string> onTop;  // asked while another one was open
    int offers = 0, errors = 0;
    ScopedModalAnswerer answers([&](const ModalRequest& request) {
        const std::string what =
            request.caption.ToStdString() + "|" + request.message.ToStdString();
        if (open > 0) onTop.push_back(what);
        ++open;
        ModalAnswer answer;
        answer.code = wxOK;
        if (request.caption == DOWNLOAD_QUESTION) answer.code = ++offers == 1 ? wxYES : wxNO;
        // The drummer leaves the first error box open for several ticks.
        if (request.message == DOWNLOAD_ERROR && ++errors == 1) HoldOpen(1500);
        --open;
        return answer;
    });
    StartClient(server->Port());
    NetTimer timer(client, 200);
    ASSERT_TRUE(Pump(10000, [&] { return errors == 1 && open == 0; })) << Log();
    EXPECT_EQ(onTop, std::vector<std::string>{}) << Log();
    EXPECT_EQ(offers, 1) << Log();
    // Answered: a tick connects again, and the offer comes again, alone.
    ASSERT_TRUE(Pump(5000, [&] { return offers == 2 && open == 0; })) << Log();
    timer.Stop();
    EXPECT_EQ(onTop, std::vector<std::string>{}) << Log();
    EXPECT_EQ(Count("Connection established\n"), 2u) << Log();
}

// A chunk of length 0 ends the transfer; the archive check refuses the short
// archive, so no installation is offered and nothing is left behind.
TEST_F(ClientTest, EmptyChunkEndsTheDownloadAndTheCheckRefusesWhatArrived) {
    TestUpdateServer::Behaviour behaviour;
    behaviour.archive = Update(keys);
    behaviour.mode = Mode::EmptyChunk;
    StartServer(behaviour);
    ScopedModalAnswerer answers(Answers(wxYES));
    StartClient(server->Port());
    ASSERT_TRUE(WaitForLog("done\n")) << Log();
    EXPECT_NE(Log().find("Download Complete ...\nUpdate refused: "), std::string::npos) << Log();
    EXPECT_EQ(Log().find("failed !"), std::string::npos) << Log();
    EXPECT_FALSE(Asked(INSTALL_QUESTION));
    EXPECT_FALSE(Asked(""));
    EXPECT_FALSE(FileExists(UpdateArchive::FILE_NAME));
    EXPECT_EQ(client->progressDialog, nullptr);
}

// Without a server in the settings the client says nothing on the network,
// neither at its start nor when the reconnect timer ticks.
TEST_F(ClientTest, WithoutAServerInTheSettingsNothingIsContacted) {
    ScopedModalAnswerer answers(Answers(wxNO));
    NetSettings none = NetGuiTest::LocalSettings(NetSettings::DEFAULT_PORT);
    none.server.clear();
    client = new Client(nullptr, "0.521", none);
    NetTimer timer(client, 50);
    Pump(500);
    timer.Stop();
    EXPECT_EQ(Log(), "Client ready\n");
    EXPECT_FALSE(client->IsConnected());
    EXPECT_FALSE(client->IsBusy());
    EXPECT_FALSE(client->SendErrorReport("report"));
}

// "Disconnect" leaves a connection that is being made alone: it would
// otherwise be closed under the conversation that starts once it is made.
TEST_F(ClientTest, DisconnectLeavesAConnectionBeingMadeAlone) {
    StallingListener stalling;
    ScopedModalAnswerer answers(Answers(wxNO));
    StartClient(stalling.Port());
    ASSERT_TRUE(client->IsBusy());
    wxCommandEvent press(wxEVT_BUTTON, Client::DISCONNECT_ID);
    client->GetEventHandler()->ProcessEvent(press);
    Pump(100);
    EXPECT_EQ(Log(), "Client ready\nConnecting to Korvadin Server ...\n");
    EXPECT_TRUE(client->IsBusy());
}

// The program closing while the client waits for the server: the client is
// destroyed from inside the event loop at each stage of a transfer, as the
// main window's close takes it. It goes at once, cancelling the transfer,
// and leaves no archive behind.
enum class Stage { Connect, Query, Download, Upload };

class ClientClosedMidTransfer : public ClientTest, public ::testing::WithParamInterface<Stage> {};

TEST_P(ClientClosedMidTransfer, GoesAtOnceAndLeavesNothingBehind) {
    const Stage stage = GetParam();
    std::unique_ptr<StallingListener> stalling;
    TestUpdateServer::Behaviour behaviour;
    behaviour.archive = Update(keys);
    behaviour.chunk = 100;
    behaviour.version = stage == Stage::Upload ? "0.5" : "0.6";
    behaviour.mode = stage == Stage::Query      ? Mode::SilentOnVersion
                     : stage == Stage::Download ? Mode::StallsInDownload
                                                : Mode::DeafToReports;
    StartServer(behaviour);
    int port = server->Port();
    if (stage == Stage::Connect) {
        stalling = std::make_unique<StallingListener>();
        port = stalling->Port();
    }
    ScopedModalAnswerer answers(Answers(wxYES));
    client = new Client(nullptr, "0.521", NetGuiTest::LocalSettings(port, keys.PublicHex()));
    bool gone = false;
    NetGuiTest::NoteDestruction(*client, gone);
    // Larger than what the connection's buffers take in, so the client is
    // still writing when the server stops reading.
    const std::string report(24 << 20, 'r');
    const auto reached = [&] {
        const std::vector<int> commands = server->Commands();
        const auto has = [&](int command) {
            return std::find(commands.begin(), commands.end(), command) != commands.end();
        };
        switch (stage) {
            case Stage::Connect:
                return Log().find("Connecting to Korvadin Server ...\n") != std::string::npos;
            case Stage::Query:
                return has(WireProtocol::CMD_VERSION_QUERY);
            case Stage::Download:
                return server->ChunksSent() >= 1;
            case Stage::Upload:
                return has(WireProtocol::CMD_ERROR_REPORT);
        }
        return false;
    };
    if (stage == Stage::Upload) {
        ASSERT_TRUE(Pump(5000, [&] { return client->newestVersion == "0.5"; })) << Log();
        ASSERT_TRUE(client->SendErrorReport(report));
    }
    // The close comes from a timer, inside whatever the event loop runs then.
    wxTimer closer;
    bool closed = false;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (closed || !reached()) return;
        closed = true;
        client->Destroy();
    });
    closer.Start(20);
    ASSERT_TRUE(Pump(10000, [&] { return closed; })) << Log();
    EXPECT_TRUE(Pump(2000, [&] { return gone; })) << "the client waited for its transfer";
    closer.Stop();
    client = nullptr;
    EXPECT_FALSE(FileExists(UpdateArchive::FILE_NAME));
    EXPECT_FALSE(FileExists(std::string(UpdateArchive::FILE_NAME) + ".part"));
    if (stage != Stage::Connect) {
        EXPECT_TRUE(Pump(3000, [&] { return server->Connections() >= 1; }));
    }
}

std::string StageName(const ::testing::TestParamInfo<Stage>& info) {
    static const char* const names[] = {"Connecting", "VersionQuery", "Download", "ReportUpload"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Stages, ClientClosedMidTransfer,
                         ::testing::Values(Stage::Connect, Stage::Query, Stage::Download,
                                           Stage::Upload),
                         StageName);

// Bytes the client did not ask for are thrown away while it waits for
// nothing; the reply that follows is read as usual, or, when the flood is
// still coming in as the version is asked, the reply cannot be read and the
// connection is dropped. Never is any of it taken for a version.
TEST_F(ClientTest, UnaskedFloodIsThrownAwayAndNeverTakenForAnAnswer) {
    TestUpdateServer::Behaviour behaviour;
    behaviour.mode = Mode::Flood;
    behaviour.version = "0.6";
    StartServer(behaviour);
    ScopedModalAnswerer answers(Answers(wxNO));
    StartClient(server->Port());
    ASSERT_TRUE(Pump(8000, [&] {
        return client->newestVersion == "0.6" ||
               (!client->IsConnected() && Count("Connection") >= 2);
    })) << Log();
    Pump(200);
    if (client->newestVersion.empty()) {
        EXPECT_TRUE(asked.empty());
    } else {
        EXPECT_EQ(asked, (std::vector<std::string>{
                             "Download Update?|A newer version of Korvadin is available. Would "
                             "you like Korvadin to download this update now?"}));
    }
    EXPECT_EQ(Count("Connection established"), 1u);
}

TEST_F(ClientTest, BrokenVersionRepliesChangeNothingAndDoNotHang) {
    for (Mode mode : {Mode::CloseMidFrame, Mode::BadFrameSignature, Mode::HugeFrame}) {
        SCOPED_TRACE(int(mode));
        TestUpdateServer::Behaviour behaviour;
        behaviour.mode = mode;
        StartServer(behaviour);
        ScopedModalAnswerer answers(Answers(wxYES));
        StartClient(server->Port());
        ASSERT_TRUE(Pump(8000, [&] { return !client->IsConnected() && Count("Connection") >= 2; }))
            << Log();
        EXPECT_EQ(client->newestVersion, "");
        EXPECT_TRUE(asked.empty());
        client->Destroy();
        client = nullptr;
        server.reset();
    }
}

TEST_F(ClientTest, ErrorReportReachesTheServerWhole) {
    StartServer({});
    server->SetBehaviour([] {
        TestUpdateServer::Behaviour b;
        b.version = "0.5";
        return b;
    }());
    ScopedModalAnswerer answers(Answers(wxNO));
    StartClient(server->Port());
    ASSERT_TRUE(Pump(5000, [&] { return client->newestVersion == "0.5"; }));
    const std::string report = "Korvadin crashed\n" + std::string(30000, 'r') + "\nend";
    EXPECT_TRUE(client->SendErrorReport(report));
    ASSERT_TRUE(Pump(3000, [&] { return !server->ErrorReports().empty(); }));
    EXPECT_EQ(server->ErrorReports()[0], report);
    EXPECT_NE(Log().find("Sending Error Report.\n"), std::string::npos);
}

TEST_F(ClientTest, ServerDownIsRetriedAndTheClientStaysUsable) {
    StartServer({});
    const int port = server->Port();
    server.reset();  // nobody listens there any more
    ScopedModalAnswerer answers(Answers(wxNO));
    StartClient(port);
    NetTimer timer(client, 200);
    ASSERT_TRUE(Pump(5000, [&] { return Count("Connection Lost\n") >= 3; })) << Log();
    timer.Stop();
    EXPECT_GE(Count("Connecting to Korvadin Server ...\n"), 3u);
    EXPECT_EQ(Log().find("Connection established"), std::string::npos);
    EXPECT_FALSE(client->SendErrorReport("lost"));
    client->CheckForUpdate();
    client->DownloadUpdate();
    EXPECT_EQ(Count("Not connected to Korvadin Server\n"), 2u);
}

// Half of a signed 3 MB archive, then the server says nothing more: the
// progress window keeps counting the time and reads "unknown" for the rest
// once stalled; at the transfer timeout the download fails with its message,
// the window goes, and nothing is left.
TEST_F(ClientTest, StalledDownloadKeepsCountingThenFailsAtTheTimeout) {
    TestUpdateServer::Behaviour behaviour;
    behaviour.archive = MakeSignedArchive(
        {Executable("Korvadin", "#!/bin/sh\necho 0.6\n"),
         {"Data/sounds.bin", RandomBytes(3 << 20)}},
        "0.6", keys);
    behaviour.chunk = behaviour.archive.size() / 2;
    behaviour.mode = Mode::StallsInDownload;
    StartServer(behaviour);
    ScopedModalAnswerer answers(Answers(wxYES));
    StartClient(server->Port());
    client->SetTransferTimeout(8);
    ASSERT_TRUE(Pump(10000, [&] { return client->progressDialog && server->ChunksSent() >= 1; }))
        << Log();
    ASSERT_TRUE(Pump(10000, [&] { return client->downloadReceived > 0; })) << Log();
    DownloadProgressDialog* window = client->progressDialog;
    ASSERT_TRUE(Pump(6000, [&] {
        return client->progressDialog == window && window->ElapsedText() >= "0:00:04";
    })) << "the time stood still at " << window->ElapsedText();
    EXPECT_EQ(window->RemainingText(), "unknown");
    EXPECT_EQ(window->EstimatedText(), "unknown");
    const std::string shot = NetGuiTest::Screenshot(*window, "korvadin-download-stalled.png");
    EXPECT_FALSE(shot.empty());

    ASSERT_TRUE(Pump(10000, [&] { return Asked(""); })) << Log();
    EXPECT_EQ(asked.back(), std::string("|") + DOWNLOAD_ERROR);
    EXPECT_EQ(client->progressDialog, nullptr);
    EXPECT_FALSE(FileExists(UpdateArchive::FILE_NAME));
}

TEST_F(ClientTest, ProgressWindowFollowsThePostedPercentages) {
    StartServer({});
    ScopedModalAnswerer answers(Answers(wxNO));
    StartClient(server->Port());
    wxCommandEvent post(wxEVT_BUTTON, 0);
    client->GetEventHandler()->ProcessEvent(post);
    ASSERT_NE(client->progressDialog, nullptr);
    EXPECT_EQ(client->progressDialog->GetTitle(), "Downloading Update...");
    // 40 % of a 2 MB archive in well under a second: the rest takes a
    // moment more, not no time at all.
    Pump(150);
    client->downloadTotal = 2000000;
    client->downloadReceived = 800000;
    client->progress = 40;
    client->GetEventHandler()->ProcessEvent(post);
    EXPECT_EQ(client->progressDialog->GetValue(), 40);
    EXPECT_EQ(client->progressDialog->ElapsedText(), "0:00:00");
    EXPECT_NE(client->progressDialog->EstimatedText(), "0:00:00");
    EXPECT_NE(client->progressDialog->RemainingText(), "0:00:00");
    EXPECT_NE(client->progressDialog->RemainingText(), "unknown");
    const std::string shot =
        NetGuiTest::Screenshot(*client->progressDialog, "korvadin-download-progress.png");
    EXPECT_FALSE(shot.empty());
    client->progress = 100;
    client->GetEventHandler()->ProcessEvent(post);
    EXPECT_EQ(client->progressDialog, nullptr);
    EXPECT_EQ(client->progress, 0);
}

}  // namespace
