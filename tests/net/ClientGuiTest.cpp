#include "ArchiveMaker.h"
#include "NetGuiTest.h"
#include "TestUpdateServer.h"
#include "net/Client.h"
#include "net/DownloadProgressDialog.h"
#include "net/NetTimer.h"
#include "net/UpdateArchive.h"
#include "net/WireProtocol.h"
#include "widgets/ModalService.h"

#include <gtest/gtest.h>
#include <wx/progdlg.h>

namespace {

using Mode = TestUpdateServer::Mode;
using NetGuiTest::Pump;

const char* const DOWNLOAD_QUESTION = "Download Update?";
const char* const INSTALL_QUESTION = "Install Update?";
const char* const DOWNLOAD_ERROR = "Error downloading update, please try again later.";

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

TEST_F(ClientTest, ArchiveNotSignedByTheMakerIsRemovedAndNotOffered) {
    const TestKeys stranger;
    TestUpdateServer::Behaviour behaviour;
    behaviour.archive = Update(stranger);
    StartServer(behaviour);
    ScopedModalAnswerer answers(Answers(wxYES));
    StartClient(server->Port());
    ASSERT_TRUE(WaitForLog("done\n")) << Log();
    EXPECT_NE(Log().find("Update refused: the archive's signature does not match\n"),
              std::string::npos);
    EXPECT_FALSE(Asked(INSTALL_QUESTION));
    EXPECT_FALSE(FileExists(UpdateArchive::FILE_NAME));
}

// A broken or hostile server ends the download with the error box and no
// archive; the client stays usable and connects again.
TEST_F(ClientTest, BrokenDownloadsLeaveNoArchiveAndTheClientUsable) {
    for (Mode mode : {Mode::EmptyChunk, Mode::ChunkTooLong, Mode::NegativeChunk,
                      Mode::NegativeTotal, Mode::HugeTotal, Mode::CloseMidDownload}) {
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

TEST_F(ClientTest, BrokenVersionRepliesChangeNothingAndDoNotHang) {
    for (Mode mode : {Mode::CloseMidFrame, Mode::BadFrameSignature, Mode::HugeFrame, Mode::Flood}) {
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
