// The built program on the update road, as a maker and a user meet it: the
// program lies in a program folder of its own with the maker's
// "network.cfg", and is started from another working folder. The maker's key
// and the archives come from the maker's signing tool; the test update
// server serves them; the questions are answered and the windows closed
// through the X server, as a user would.

#include "ArchiveMaker.h"
#include "TestUpdateServer.h"
#include "net/WireProtocol.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/app/ProgramWindows.h"

namespace {

using namespace program_windows;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Mode = TestUpdateServer::Mode;

const char* const MAIN_WINDOW = "Korvadin 0.521";
// The new "program" of the archives: it says where and from where it was started.
const std::string NEW_PROGRAM =
    "#!/bin/sh\n"
    "here=\"$(dirname \"$0\")\"\n"
    "pwd > \"$here/new-working-folder.txt\"\n"
    "echo 0.6 > \"$here/new-version.txt\"\n";
// Where the error report window's OK button lies in it.
constexpr int REPORT_OK_X = 130 + 36, REPORT_OK_Y = 415 + 13;
// How long the updater waits for the program to end after its close request.
constexpr auto UPDATER_CLOSE_WAIT = 20s;

// Runs a command; its output, or empty when it failed.
std::string Run(const std::string& command, int* status = nullptr) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {};
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int result = ::pclose(pipe);
    if (status) *status = result;
    return output;
}

// A key pair made with the maker's tool: the secret key file and the public key.
struct MakerKey {
    explicit MakerKey(const std::string& folder) : secretFile(folder + "/maker.key") {
        int status = 0;
        const std::string output =
            Run(std::string(KORVADIN_SIGN) + " keygen '" + secretFile + "'", &status);
        const std::string tag = "publicKey = ";
        const size_t at = output.find(tag);
        if (status == 0 && at != std::string::npos)
            publicKey = output.substr(at + tag.size(), 64);
    }
    // A ZIP archive of `items`, signed for `version` by the tool.
    std::vector<unsigned char> Sign(const std::vector<ZipItem>& items,
                                    const std::string& version) const {
        const std::string plain = secretFile + ".zip";
        WriteFile(plain, MakeZip(items));
        int status = 0;
        const std::string output = Run(std::string(KORVADIN_SIGN) + " sign '" + secretFile +
                                           "' " + version + " '" + plain + "'",
                                       &status);
        EXPECT_EQ(status, 0) << output;
        const std::string bytes = ReadFile(plain);
        std::remove(plain.c_str());
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }
    std::string secretFile;
    std::string publicKey;
};

class ProgramUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder: the built program and nothing else.
        ASSERT_TRUE(WriteFile(programFolder / "Korvadin", ReadFile(KORVADIN_PROGRAM)));
        ::chmod((programFolder / "Korvadin").c_str(), 0755);
        ASSERT_EQ(maker.publicKey.size(), 64u) << "the signing tool made no key";
    }
    void TearDown() override {
        if (pid > 0 && !exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // The maker's settings beside the program: the server and the key.
    void WriteMakerSettings(int port) {
        WriteFile(programFolder / "network.cfg",
                  "server = 127.0.0.1\nport = " + std::to_string(port) +
                      "\npublicKey = " + maker.publicKey + "\n");
    }

    // Starts the program from the working folder; the updater it starts
    // writes its messages to a file there instead of showing them.
    void Start() {
        pid = ::fork();
        if (pid == 0) {
            if (::chdir(workFolder.Path().c_str()) != 0) ::_exit(126);
            const int log = ::open("program.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(log, 1);
            ::dup2(log, 2);
            ::setenv("KORVADIN_UPDATER_MESSAGE_LOG", (workFolder / "updater-messages.txt").c_str(),
                     1);
            const std::string program = programFolder / "Korvadin";
            ::execl(program.c_str(), "Korvadin", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
    }

    bool WaitForExit(std::chrono::milliseconds timeout) {
        if (exited) return true;
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            if (::waitpid(pid, &status, WNOHANG) == pid) return exited = true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            if (done()) return true;
            if (!exited && WaitForExit(0ms)) return done();
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    Window MainWindow() {
        const Window window = WaitForWindowOf(pid, MAIN_WINDOW, 30s);
        // The splash stands over the middle of the screen for its first seconds.
        if (window) std::this_thread::sleep_for(3s);
        return window;
    }

    // Answers the program's question `caption` with its default button (Yes).
    bool Answer(const std::string& caption) {
        const Window box = WaitForWindowOf(pid, caption, 20s);
        if (!box) return false;
        for (int tries = 0; tries < 20 && FindWindowOf(pid, caption); ++tries) {
            PressKeyIn(box, XK_Return);
            std::this_thread::sleep_for(300ms);
        }
        return !FindWindowOf(pid, caption);
    }

    std::string Log() const {
        return ReadFile(workFolder / "program.log") + ReadFile(workFolder / "updater-messages.txt");
    }

    bool Has(const TestUpdateServer& server, int command) const {
        const std::vector<int> commands = server.Commands();
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    }

    void ExpectCleanExit() {
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal "
                                       << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                       << Log();
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << Log();
        EXPECT_FALSE(FileExists(workFolder / "crashReport.txt"))
            << "a crash report was left:\n"
            << ReadFile(workFolder / "crashReport.txt");
    }

    TempFolder programFolder, workFolder, keyFolder;
    MakerKey maker{keyFolder.Path()};
    pid_t pid = -1;
    int status = 0;
    bool exited = false;
};

// ---- Closing while the program waits for the server ----

enum class Stage { Connect, Query, Question, Download, Upload };
enum class CloseBy { CloseBox, Exit, Terminate };

class ProgramClosedMidTransfer
    : public ProgramUpdate,
      public ::testing::WithParamInterface<std::tuple<Stage, CloseBy>> {};

TEST_P(ProgramClosedMidTransfer, ExitsWithZeroAndLeavesNoCrashReportNorArchive) {
    const auto [stage, closeBy] = GetParam();
    if (stage == Stage::Question && closeBy != CloseBy::Terminate)
        GTEST_SKIP() << "the main window takes no input while the question is open";
    TestUpdateServer::Behaviour behaviour;
    behaviour.archive = maker.Sign({Executable("Korvadin", NEW_PROGRAM)}, "0.6");
    behaviour.chunk = 64;
    behaviour.version = stage == Stage::Upload ? "0.5" : "0.6";
    behaviour.mode = stage == Stage::Query      ? Mode::SilentOnVersion
                     : stage == Stage::Download ? Mode::StallsInDownload
                                                : Mode::DeafToReports;
    TestUpdateServer server(behaviour);
    StallingListener stalling;
    WriteMakerSettings(stage == Stage::Connect ? stalling.Port() : server.Port());
    if (stage == Stage::Upload) {
        // A crash report of the last run, larger than what the connection's
        // buffers take in: it is still going out when the server stops reading.
        WriteFile(workFolder / "crashReport.txt",
                  "Korvadin crashed: signal 11 (SIGSEGV)\n" + std::string(24 << 20, 'r'));
    }
    Start();
    const Window window = MainWindow();
    ASSERT_NE(window, 0u) << "no main window\n" << Log();

    switch (stage) {
        case Stage::Connect:
            break;  // the connection was started with the main window
        case Stage::Query:
            ASSERT_TRUE(WaitFor([&] { return Has(server, WireProtocol::CMD_VERSION_QUERY); }, 20s))
                << Log();
            break;
        case Stage::Question:
            ASSERT_NE(WaitForWindowOf(pid, "Download Update?", 20s), 0u) << Log();
            break;
        case Stage::Download:
            ASSERT_TRUE(Answer("Download Update?")) << Log();
            ASSERT_TRUE(WaitFor([&] { return server.ChunksSent() >= 1; }, 20s)) << Log();
            break;
        case Stage::Upload: {
            ASSERT_TRUE(WaitFor([&] { return Has(server, WireProtocol::CMD_VERSION_QUERY); }, 20s))
                << Log();
            const Window report = WaitForWindowOf(pid, "Send Error Report", 10s);
            ASSERT_NE(report, 0u) << Log();
            ClickIn(report, REPORT_OK_X, REPORT_OK_Y);
            ASSERT_TRUE(WaitFor([&] { return Has(server, WireProtocol::CMD_ERROR_REPORT); }, 20s))
                << Log();
            break;
        }
    }
    std::this_thread::sleep_for(500ms);
    ASSERT_FALSE(WaitForExit(0ms)) << "ended before the close\n" << Log();

    switch (closeBy) {
        case CloseBy::CloseBox:
            SendDeleteWindow(window);
            break;
        case CloseBy::Exit:
            // File, then Exit by its key.
            ClickIn(window, 20, 10);
            std::this_thread::sleep_for(500ms);
            PressKeyIn(0, XK_x);
            break;
        case CloseBy::Terminate:
            ::kill(pid, SIGTERM);
            break;
    }
    // The question asked before the close is left unanswered: the close
    // ends it (as No) and the program ends by itself.
    ASSERT_TRUE(WaitForExit(15s)) << "still running after the close\n" << Log();
    ExpectCleanExit();
    EXPECT_FALSE(FileExists(programFolder / "Korvadin-Update.zip"));
    EXPECT_FALSE(FileExists(programFolder / "Korvadin-Update.zip.part"));
    EXPECT_FALSE(FileExists(workFolder / "Korvadin-Update.zip"));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Stage, CloseBy>>& info) {
    static const char* const stages[] = {"Connecting", "VersionQuery", "DownloadQuestion",
                                         "Download", "ReportUpload"};
    static const char* const closes[] = {"CloseBox", "FileExit", "TerminationSignal"};
    return std::string(stages[int(std::get<0>(info.param))]) + "_" +
           closes[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Stages, ProgramClosedMidTransfer,
    ::testing::Combine(::testing::Values(Stage::Connect, Stage::Query, Stage::Question,
                                         Stage::Download, Stage::Upload),
                       ::testing::Values(CloseBy::CloseBox, CloseBy::Exit, CloseBy::Terminate)),
    CaseName);

// ---- The whole update, started from another folder ----

// The working folder holds settings of its own that name another server and
// trust a stranger's key: they change nothing.
TEST_F(ProgramUpdate, StartedFromAnotherFolderInstallsThroughTheUpdaterAndRestarts) {
    TestUpdateServer::Behaviour behaviour;
    behaviour.archive = maker.Sign(
        {Executable("Korvadin", NEW_PROGRAM), Folder("Data/"), {"Data/notes.txt", "what is new"}},
        "0.6");
    behaviour.chunk = 4096;
    TestUpdateServer server(behaviour);
    WriteMakerSettings(server.Port());

    TempFolder strangerKeys;
    const MakerKey stranger(strangerKeys.Path());
    TestUpdateServer::Behaviour strange;
    strange.version = "0.7";
    strange.archive = stranger.Sign({Executable("Korvadin", "#!/bin/sh\necho evil\n")}, "0.7");
    TestUpdateServer strangerServer(strange);
    WriteFile(workFolder / "network.cfg", "server = 127.0.0.1\nport = " +
                                              std::to_string(strangerServer.Port()) +
                                              "\npublicKey = " + stranger.publicKey + "\n");

    Start();
    ASSERT_NE(MainWindow(), 0u) << "no main window\n" << Log();
    ASSERT_TRUE(Answer("Download Update?")) << Log();
    ASSERT_TRUE(Answer("Install Update?")) << Log();
    // The updater closes the program like its close box, within its wait.
    ASSERT_TRUE(WaitForExit(UPDATER_CLOSE_WAIT)) << Log();
    ExpectCleanExit();
    ASSERT_TRUE(WaitFor([&] { return FileExists(programFolder / "new-version.txt"); }, 30s))
        << Log();
    EXPECT_EQ(ReadFile(programFolder / "new-version.txt"), "0.6\n");
    // Restarted from the program's folder, in the folder the user started it from.
    EXPECT_EQ(ReadFile(programFolder / "new-working-folder.txt"), workFolder.Path() + "\n");
    EXPECT_NE(ReadFile(workFolder / "updater-messages.txt")
                  .find("Message|Korvadin Updated Successfully.\n"),
              std::string::npos)
        << Log();
    EXPECT_EQ(ReadFile(programFolder / "Data/notes.txt"), "what is new");
    // The updater the program wrote out, beside the program, is the built one.
    EXPECT_EQ(ReadFile(programFolder / "updater"), ReadFile(KORVADIN_UPDATER));
    for (const char* gone : {"Korvadin-Update.zip", "Korvadin-bac"}) {
        EXPECT_FALSE(FileExists(programFolder / gone)) << gone;
        EXPECT_FALSE(FileExists(workFolder / gone)) << gone;
    }
    EXPECT_FALSE(FileExists(workFolder / "updater"));
    EXPECT_EQ(strangerServer.Connections(), 0);
}

// An archive signed with a stranger's key is refused even when the working
// folder's settings trust that key.
TEST_F(ProgramUpdate, StrangersKeyInTheWorkingFolderChangesNothing) {
    TempFolder strangerKeys;
    const MakerKey stranger(strangerKeys.Path());
    TestUpdateServer::Behaviour behaviour;
    behaviour.archive = stranger.Sign({Executable("Korvadin", "#!/bin/sh\necho evil\n")}, "0.6");
    TestUpdateServer server(behaviour);
    WriteMakerSettings(server.Port());
    WriteFile(workFolder / "network.cfg", "publicKey = " + stranger.publicKey + "\n");

    Start();
    ASSERT_NE(MainWindow(), 0u) << "no main window\n" << Log();
    ASSERT_TRUE(Answer("Download Update?")) << Log();
    const size_t chunks = (behaviour.archive.size() + behaviour.chunk - 1) / behaviour.chunk;
    ASSERT_TRUE(WaitFor([&] { return server.ChunksSent() >= int(chunks); }, 20s)) << Log();
    // The refused archive is removed and nothing is offered.
    EXPECT_TRUE(WaitFor(
        [&] {
            return !FileExists(programFolder / "Korvadin-Update.zip") &&
                   !FileExists(programFolder / "Korvadin-Update.zip.part");
        },
        10s));
    EXPECT_EQ(WaitForWindowOf(pid, "Install Update?", 3s), 0u);
    EXPECT_FALSE(FileExists(programFolder / "updater"));
    EXPECT_EQ(ReadFile(programFolder / "Korvadin"), ReadFile(KORVADIN_PROGRAM));
    ASSERT_FALSE(WaitForExit(0ms)) << Log();
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(15s)) << Log();
    ExpectCleanExit();
}

// The error report window has no parent: with it open, the close request
// the updater sends still ends the program within the updater's wait.
TEST_F(ProgramUpdate, ErrorReportWindowOpenTheCloseRequestStillEndsTheProgram) {
    TestUpdateServer::Behaviour behaviour;
    behaviour.version = "0.5";
    TestUpdateServer server(behaviour);
    WriteMakerSettings(server.Port());
    WriteFile(workFolder / "crashReport.txt",
              std::string("Korvadin crashed: signal 11 (SIGSEGV)\nBacktrace:\n"));
    Start();
    ASSERT_NE(MainWindow(), 0u) << "no main window\n" << Log();
    ASSERT_NE(WaitForWindowOf(pid, "Send Error Report", 10s), 0u) << Log();
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(UPDATER_CLOSE_WAIT)) << "still running with the report window\n"
                                                 << Log();
    ExpectCleanExit();
}

// The first start in a fresh folder (no "KOV.dat" yet) connects at once, as
// every later start does: the server hears the system's description and the
// version query within seconds, not at the reconnect timer's first tick a
// minute later.
TEST_F(ProgramUpdate, FirstStartInAFreshFolderAsksForTheVersionAtOnce) {
    TestUpdateServer::Behaviour behaviour;
    behaviour.version = "0.521";
    TestUpdateServer server(behaviour);
    WriteMakerSettings(server.Port());
    ASSERT_FALSE(FileExists(workFolder / "KOV.dat"));
    Start();
    ASSERT_TRUE(WaitFor([&] { return Has(server, WireProtocol::CMD_VERSION_QUERY); }, 20s))
        << Log();
    EXPECT_EQ(server.Commands().front(), WireProtocol::CMD_OS_INFO);
    EXPECT_EQ(server.Connections(), 1);
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(15s)) << Log();
    ExpectCleanExit();
}

// Without the maker's settings the program connects nowhere: a server on the
// port it would use hears nothing.
TEST_F(ProgramUpdate, WithoutSettingsBesideTheProgramNothingIsContacted) {
    TestUpdateServer server;
    // Settings in the working folder only: not the maker's.
    WriteFile(workFolder / "network.cfg",
              "server = 127.0.0.1\nport = " + std::to_string(server.Port()) + "\n");
    Start();
    ASSERT_NE(MainWindow(), 0u) << "no main window\n" << Log();
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(server.Connections(), 0);
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(15s)) << Log();
    ExpectCleanExit();
}

}  // namespace
