// The whole update road on this machine: a program (the harness, running the
// real client) in a program folder of its own, the test server on
// localhost, the real updater carried inside the client and written out by
// it. The new "program" in the archives is a small script that reports its
// version when started.

#include "ArchiveMaker.h"
#include "TestUpdateServer.h"
#include "net/NetSettings.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const std::string NEW_PROGRAM = "#!/bin/sh\necho 0.6 > \"$(dirname \"$0\")/new-version.txt\"\n";

class UpdateInstallE2e : public ::testing::Test {
protected:
    void SetUp() override {
        // The old program: the harness under the program's name.
        ASSERT_TRUE(WriteFile(folder / "Korvadin", ReadFile(KORVADIN_HARNESS)));
        ::chmod((folder / "Korvadin").c_str(), 0755);
    }
    void TearDown() override {
        if (program > 0) {
            ::kill(program, SIGKILL);
            ::waitpid(program, nullptr, 0);
        }
        // Programs the updater started are not this test's children.
        for (const pid_t again : StartedPrograms())
            if (again != program && ::kill(again, 0) == 0) ::kill(again, SIGKILL);
    }

    // Every start of the harness in the folder, in order: it notes its pid.
    std::vector<pid_t> StartedPrograms() const {
        std::vector<pid_t> pids;
        std::istringstream lines(ReadFile(folder / "harness-started.txt"));
        for (long pid = 0; lines >> pid;) pids.push_back(pid_t(pid));
        return pids;
    }

    void Serve(const std::vector<unsigned char>& archive, const TestKeys& signer) {
        TestUpdateServer::Behaviour behaviour;
        behaviour.archive = archive;
        behaviour.chunk = 4096;
        server = std::make_unique<TestUpdateServer>(behaviour);
        NetSettings settings;
        settings.server = "127.0.0.1";
        settings.port = server->Port();
        settings.publicKey = signer.PublicHex();
        ASSERT_TRUE(settings.Save(folder.Path()));
    }

    // Starts the program in its folder; the updater it starts writes its
    // messages to a file there instead of showing them.
    pid_t Start(const std::vector<std::string>& arguments = {},
                const std::string& description = "") {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(folder.Path().c_str()) != 0) ::_exit(127);
            ::setenv("KORVADIN_UPDATER_MESSAGE_LOG", (folder / "updater-messages.txt").c_str(), 1);
            if (!description.empty())
                ::setenv("KORVADIN_HARNESS_DESCRIPTION", description.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>("Korvadin")};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv((folder / "Korvadin").c_str(), argv.data());
            ::_exit(127);
        }
        return child;
    }

    // Waits for the program to end (it is this test's child: reaped here).
    bool WaitForEnd(pid_t pid, int ms, int* status = nullptr) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            int result = 0;
            if (::waitpid(pid, &result, WNOHANG) == pid) {
                if (status) *status = result;
                if (pid == program) program = 0;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    bool WaitFor(const std::function<bool()>& done, int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    bool UpdaterSaid(const std::string& text) {
        return ReadFile(folder / "updater-messages.txt").find("Message|" + text + "\n") !=
               std::string::npos;
    }

    TempFolder folder;
    TestKeys keys;
    std::unique_ptr<TestUpdateServer> server;
    pid_t program = 0;
};

TEST_F(UpdateInstallE2e, SignedUpdateIsDownloadedInstalledAndTheNewProgramStarts) {
    Serve(MakeSignedArchive({Executable("Korvadin", NEW_PROGRAM),
                             Folder("Data/"),
                             {"Data/notes.txt", "what is new"}},
                            "0.6", keys),
          keys);
    program = Start();
    // The updater closes the program; the program ends like on its close box.
    ASSERT_TRUE(WaitForEnd(program, 30000)) << ReadFile(folder / "harness-log.txt");
    ASSERT_TRUE(WaitFor([&] { return FileExists(folder / "new-version.txt"); }, 30000))
        << ReadFile(folder / "updater-messages.txt") << ReadFile(folder / "harness-log.txt");
    EXPECT_EQ(ReadFile(folder / "new-version.txt"), "0.6\n");
    EXPECT_TRUE(UpdaterSaid("Korvadin Updated Successfully."));
    EXPECT_EQ(ReadFile(folder / "Data/notes.txt"), "what is new");
    EXPECT_FALSE(FileExists(folder / "Korvadin-Update.zip"));
    EXPECT_FALSE(FileExists(folder / "Korvadin-bac"));
    EXPECT_TRUE(FileExists(folder / "harness-ended.txt"));
    // The updater the program wrote out is the one the build made.
    EXPECT_EQ(ReadFile(folder / "updater"), ReadFile(KORVADIN_UPDATER));
    const std::string log = ReadFile(folder / "harness-log.txt");
    EXPECT_NE(log.find("Connection established\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Download Complete ...\n"), std::string::npos) << log;
}

TEST_F(UpdateInstallE2e, UpdateSignedByAStrangerIsNeverInstalled) {
    const TestKeys stranger;
    Serve(MakeSignedArchive({Executable("Korvadin", NEW_PROGRAM)}, "0.6", stranger), keys);
    program = Start();
    ASSERT_TRUE(WaitFor(
        [&] {
            return ReadFile(folder / "harness-log.txt").find("Update refused") != std::string::npos;
        },
        20000))
        << ReadFile(folder / "harness-log.txt");
    EXPECT_FALSE(FileExists(folder / "Korvadin-Update.zip"));
    EXPECT_FALSE(FileExists(folder / "updater"));

    // Even an archive put in place by hand is refused by the updater itself
    // (beside the program, as the program writes it out), and the program
    // is not even asked to close.
    WriteFile(folder / "Korvadin-Update.zip",
              MakeSignedArchive({Executable("Korvadin", NEW_PROGRAM)}, "0.6", stranger));
    ASSERT_TRUE(WriteFile(folder / "updater", ReadFile(KORVADIN_UPDATER)));
    ::chmod((folder / "updater").c_str(), 0755);
    const pid_t updaterRun = ::fork();
    if (updaterRun == 0) {
        ::setenv("KORVADIN_UPDATER_MESSAGE_LOG", (folder / "updater-messages.txt").c_str(), 1);
        const std::string wid = "--WID=" + std::to_string(program);
        ::execl((folder / "updater").c_str(), "updater", wid.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_TRUE(WaitForEnd(updaterRun, 20000, &status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_EQ(::waitpid(program, nullptr, WNOHANG), 0) << "the program must still run";
    EXPECT_EQ(ReadFile(folder / "Korvadin"), ReadFile(KORVADIN_HARNESS));
    EXPECT_FALSE(FileExists(folder / "Korvadin-Update.zip"));
}

TEST_F(UpdateInstallE2e, FailureInTheMiddleOfTheInstallLeavesTheOldProgramWorking) {
    // A folder where the archive has a file cannot be replaced: the install
    // fails after the new program was already put in place.
    ASSERT_EQ(::mkdir((folder / "Data").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((folder / "Data/notes.txt").c_str(), 0755), 0);
    WriteFile(folder / "Data/notes.txt/keep", std::string("user's file"));
    Serve(MakeSignedArchive({Executable("Korvadin", NEW_PROGRAM), {"Data/notes.txt", "new"}}, "0.6",
                            keys),
          keys);
    program = Start();
    // Once the client has handed over to the updater, the server has nothing
    // newer to offer: the program started again asks for no second download.
    ASSERT_TRUE(WaitFor([&] { return FileExists(folder / "updater"); }, 30000))
        << ReadFile(folder / "harness-log.txt");
    TestUpdateServer::Behaviour current;
    current.version = "0.521";
    server->SetBehaviour(current);
    ASSERT_TRUE(WaitForEnd(program, 30000));
    ASSERT_TRUE(
        WaitFor([&] { return UpdaterSaid("Previous version of Korvadin restored."); }, 30000))
        << ReadFile(folder / "updater-messages.txt");
    EXPECT_TRUE(UpdaterSaid("Can not create file 'Data/notes.txt'."));
    EXPECT_FALSE(FileExists(folder / "new-version.txt"));
    EXPECT_EQ(ReadFile(folder / "Korvadin"), ReadFile(KORVADIN_HARNESS));
    EXPECT_EQ(ReadFile(folder / "Data/notes.txt/keep"), "user's file");
    // It would fail the same way at every start: the folder is as it was.
    EXPECT_FALSE(FileExists(folder / "Korvadin-Update.zip"));

    // The drummer is not left without the program: the restored one was
    // started again, as the new one would have been, and runs.
    ASSERT_TRUE(WaitFor([&] { return StartedPrograms().size() >= 2; }, 30000))
        << ReadFile(folder / "updater-messages.txt");
    const pid_t again = StartedPrograms()[1];
    EXPECT_NE(again, program);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(::kill(again, 0), 0) << "the restored program ended at once";
    EXPECT_EQ(StartedPrograms().size(), 2u) << "started more than once";

    // The old program still starts and reports its version.
    FILE* run = ::popen(("cd '" + folder.Path() + "' && ./Korvadin --print-version").c_str(), "r");
    char line[64] = {};
    ASSERT_NE(run, nullptr);
    ASSERT_NE(std::fgets(line, sizeof line, run), nullptr);
    EXPECT_EQ(::pclose(run), 0);
    EXPECT_STREQ(line, "0.521\n");
}

TEST_F(UpdateInstallE2e, CrashReportReachesTheServerWithSystemReportAndDescription) {
    TestUpdateServer::Behaviour behaviour;
    behaviour.version = "0.5";
    server = std::make_unique<TestUpdateServer>(behaviour);
    NetSettings settings;
    settings.server = "127.0.0.1";
    settings.port = server->Port();
    ASSERT_TRUE(settings.Save(folder.Path()));

    // What a crashed run leaves for the next start.
    WriteFile(folder / "crashReport.txt", std::string("Korvadin crashed: signal 11 (SIGSEGV)\n"
                                                      "Backtrace:\n./Korvadin(+0x1234)[0x5555]\n"));

    program = Start({}, "I hit the ride twice");
    ASSERT_TRUE(WaitFor([&] { return !server->ErrorReports().empty(); }, 20000))
        << ReadFile(folder / "harness-log.txt");
    const std::string report = server->ErrorReports()[0];
    EXPECT_EQ(report.rfind("Korvadin crashed: signal 11 (SIGSEGV)\n", 0), 0u) << report;
    EXPECT_NE(report.find("\n\nUSER DETAILS \n------------ \nKORVADIN VERSION: 0.521\n"),
              std::string::npos);
    const std::string ending = "\n\nError Description:\nI hit the ride twice";
    ASSERT_GE(report.size(), ending.size());
    EXPECT_EQ(report.substr(report.size() - ending.size()), ending);
    ASSERT_TRUE(WaitFor([&] { return FileExists(folder / "harness-report-status.txt"); }, 5000));
    EXPECT_EQ(ReadFile(folder / "harness-report-status.txt"),
              "Sent Error Report Successfully.\n\n");
    EXPECT_FALSE(FileExists(folder / "crashReport.txt"));
    ::kill(program, SIGTERM);
    EXPECT_TRUE(WaitForEnd(program, 10000));
}

}  // namespace
