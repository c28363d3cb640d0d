/*
 * Runs the updater's steps against a temporary folder whose program file holds "old program", with
 * a recording host in place of the running program's process and a recorder that answers every
 * message box at once. Each test writes an update archive, signed with the fixture's keys or not,
 * and calls RunUpdater with a WID argument naming the process. It then checks which pids the host
 * was asked to close, which texts were shown, which file was started and what the folder holds
 * afterwards. RecordingHost's flags decide how the process reacts to close and kill requests, so
 * one fixture reaches the success path, the forced close, the early stops and the restoring paths.
 */
#include "ArchiveMaker.h"
#include "net/ArchiveInstall.h"
#include "updater/UpdaterHost.h"
#include "tests/engine/MessageRecorder.h"
#include "updater/UpdaterSteps.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Plays the running program's process.
class RecordingHost : public UpdaterHost {
public:
    // Answers `running` for any pid, so setting it false before Run makes the named process look
    // already gone.
    bool ProcessExists(long) override { return running; }
    // Records each pid asked to close; the process ends only on a Done result with closesOnRequest
    // set, so Done with closesOnRequest false leaves it running and the updater has to fall back
    // to KillProcess.
    Terminate TerminateProcess(long pid) override {
        terminated.push_back(pid);
        if (terminateResult == Terminate::Done && closesOnRequest) running = false;
        return terminateResult;
    }
    // Counts forced closes; the process ends, and true is returned, only when killWorks is set.
    bool KillProcess(long) override {
        ++kills;
        if (killWorks) running = false;
        return killWorks;
    }
    // Waiting succeeds exactly when the process is no longer running and returns at once, as Sleep
    // does, so no test spends real time.
    bool WaitForEnd(long, int) override { return !running; }
    bool Start(const std::string& path) override {
        started.push_back(path);
        // Reads the file at the moment it is started, which is how a test tells the old program
        // from the new one, since both sit at the same path.
        startedPrograms.push_back(ReadFile(path));
        return true;
    }
    void Sleep(int) override {}

    bool running = true;
    bool closesOnRequest = true;
    bool killWorks = true;
    int kills = 0;
    Terminate terminateResult = Terminate::Done;
    std::vector<std::string> started;
    std::vector<std::string> startedPrograms;  // what each started file held then
    std::vector<long> terminated;
};

// The pid every default WID argument names; only the recording host ever sees it.
const long PROGRAM_PID = 99999;
const std::string WID = "--WID=" + std::to_string(PROGRAM_PID);

class UpdaterStepsTest : public ::testing::Test {
protected:
    // Every test starts with running version 0.521, the fixture keys' public half as the key
    // archives are checked against, and the old program file in place.
    void SetUp() override {
        setup.folder = folder.Path();
        setup.runningVersion = "0.521";
        setup.publicKey = keys.PublicHex();
        WriteFile(folder / "Korvadin", std::string("old program"));
    }
    // Clears any placing failure a test set, so it cannot carry into the next test.
    void TearDown() override { ArchiveInstall::FailPlacingForTest(""); }

    // Writes the archive under the name the updater reads; the default version 0.6 is accepted
    // against 0.521, while 0.5 is refused as a replay in
    // UncheckedArchivesAreRemovedBeforeTheProgramIsClosed.
    void Offer(const std::vector<ZipItem>& items, const std::string& version = "0.6") {
        WriteFile(folder / "Korvadin-Update.zip", MakeSignedArchive(items, version, keys));
    }
    // boxes keeps collecting across calls within one test, which is why a second Run is checked
    // only through its last text.
    int Run(const std::vector<std::string>& arguments = {WID}) {
        return RunUpdater(arguments, setup, host, boxes);
    }
    // Matches a whole message text anywhere in the record, for messages that are not the last one
    // shown.
    bool Said(const std::string& text) const {
        return std::find(boxes.texts.begin(), boxes.texts.end(), text) != boxes.texts.end();
    }
    // A failed update closed the program: the restored one runs again, as
    // the new one would have, once every message was answered.
    void ExpectOldProgramStartedAgain() const {
        EXPECT_EQ(host.started, std::vector<std::string>{folder / "Korvadin"});
        EXPECT_EQ(host.startedPrograms, std::vector<std::string>{"old program"});
    }

    TestKeys keys;
    TempFolder folder;
    UpdaterSetup setup;
    RecordingHost host;
    // Every message is answered at once.
    MessageRecorder boxes;
};

// Both -id and --WID are read, with the number after '=' or as the next argument; `found` says a
// pid was read and `parsed` says the arguments made sense, so no arguments at all parse without a
// pid, while an empty or non-numeric number, an unknown flag or a flag with no value fail both.
TEST_F(UpdaterStepsTest, CommandLineForms) {
    const struct {
        std::vector<std::string> arguments;
        bool found, parsed;
        long pid;
    } cases[] = {
        {{"--WID=12"}, true, true, 12},
        {{"-id", "13"}, true, true, 13},
        {{"--WID", "14"}, true, true, 14},
        {{"-id=15"}, true, true, 15},
        {{}, false, true, 0},
        {{"--WID="}, false, false, 0},
        {{"--WID=12x"}, false, false, 0},
        {{"-x"}, false, false, 0},
        {{"-id"}, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
        long pid = 0;
        bool parsed = false;
        EXPECT_EQ(ParseUpdaterArguments(c.arguments, pid, parsed), c.found);
        EXPECT_EQ(parsed, c.parsed);
        // The pid is compared only when one was found.
        if (c.found) {
            EXPECT_EQ(pid, c.pid);
        }
    }
}

// Without arguments two centred boxes captioned Message appear, the first with an empty text and
// the second saying no WID arrived; a WID that is not a number ends with Parse Failed.
TEST_F(UpdaterStepsTest, WithoutArgumentsItShowsTheBoxAndMissesTheWid) {
    EXPECT_NE(Run({}), 0);
    EXPECT_EQ(boxes.texts,
              (std::vector<std::string>{"", "The Updater did not recieve a WID command"}));
    EXPECT_EQ(boxes.captions, (std::vector<std::string>{"Message", "Message"}));
    EXPECT_EQ(boxes.looks, (std::vector<int>(2, MessageService::CENTRED)));
    EXPECT_NE(Run({"--WID=x"}), 0);
    EXPECT_EQ(boxes.texts.back(), "Parse Failed");
}

// With the process already gone nothing is asked to close, and both the program file and the
// archive stay untouched.
TEST_F(UpdaterStepsTest, GoneProcessChangesNoFile) {
    Offer({Executable("Korvadin", "new program")});
    host.running = false;
    EXPECT_NE(Run(), 0);
    EXPECT_EQ(boxes.texts.back(), "The Korvadin.exe Process does not exist to be terminated");
    EXPECT_TRUE(host.terminated.empty());
    EXPECT_EQ(ReadFile(folder / "Korvadin"), "old program");
    EXPECT_TRUE(FileExists(folder / "Korvadin-Update.zip"));
}

// Pid 0, pid -1 and the updater's own pid are refused before any close request, since under POSIX
// kill() the first two reach a process group or every process the caller may signal.
TEST_F(UpdaterStepsTest, NeverSignalsItselfOrAGroup) {
    Offer({Executable("Korvadin", "new program")});
    for (const std::string& argument :
         {std::string("--WID=0"), std::string("--WID=-1"), "--WID=" + std::to_string(::getpid())}) {
        SCOPED_TRACE(argument);
        EXPECT_NE(Run({argument}), 0);
        EXPECT_TRUE(host.terminated.empty());
    }
}

// The full success path: the named process is closed once, the new program is written and started
// from the same path, the folder entry is unpacked, and the archive and the -bac backups of the
// program and its .pdb are removed.
TEST_F(UpdaterStepsTest, SignedUpdateReplacesTheProgramAndStartsIt) {
    WriteFile(folder / "Korvadin.pdb", std::string("old symbols"));
    Offer({Executable("Korvadin", "new program"), Folder("Data/"), {"Data/kit.kvd", "kit"}});
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(host.terminated, std::vector<long>{PROGRAM_PID});
    EXPECT_EQ(boxes.texts.back(), "Korvadin Updated Successfully.");
    EXPECT_EQ(host.started, std::vector<std::string>{folder / "Korvadin"});
    EXPECT_EQ(ReadFile(folder / "Korvadin"), "new program");
    EXPECT_EQ(ReadFile(folder / "Data/kit.kvd"), "kit");
    for (const char* gone : {"Korvadin-Update.zip", "Korvadin-bac", "Korvadin-bac.pdb"})
        EXPECT_FALSE(FileExists(folder / gone)) << gone;
    struct stat info;
    ASSERT_EQ(::stat((folder / "Korvadin").c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits, so the file type bits do not disturb the
    // 0755 comparison.
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

// An archive without the program fails only after the process was closed, so the updater restores
// every file, removes what the archive added, deletes the archive and starts the old program
// again.
TEST_F(UpdaterStepsTest, ArchiveWithoutProgramPutsEverythingBack) {
    WriteFile(folder / "Korvadin.pdb", std::string("old symbols"));
    WriteFile(folder / "kit.kvd", std::string("old kit"));
    Offer({{"kit.kvd", "new kit"}, {"notes.txt", "notes"}});
    EXPECT_NE(Run(), 0);
    EXPECT_TRUE(Said("An error occured updating Korvadin, restoring original version."));
    EXPECT_EQ(boxes.texts.back(), "Previous version of Korvadin restored.");
    ExpectOldProgramStartedAgain();
    EXPECT_EQ(ReadFile(folder / "Korvadin"), "old program");
    EXPECT_EQ(ReadFile(folder / "Korvadin.pdb"), "old symbols");
    // Half an update is no update: the other files are the old ones too.
    EXPECT_EQ(ReadFile(folder / "kit.kvd"), "old kit");
    EXPECT_FALSE(FileExists(folder / "notes.txt"));
    // It would fail again at every start: it goes.
    EXPECT_FALSE(FileExists(folder / "Korvadin-Update.zip"));
    EXPECT_FALSE(FileExists(folder / "Korvadin-bac"));
}

// An entry that unpacks to less than the archive's directory declares fails
// the install; the folder is left exactly as it was, archive gone.
TEST_F(UpdaterStepsTest, ArchiveThatDeclaresMoreThanItHoldsLeavesTheFolderAsItWas) {
    WriteFile(folder / "kit.kvd", std::string("old kit"));
    // The third entry declares 4096 bytes but holds only the five of "short", so reading it fails
    // after the program and kit.kvd entries come before it.
    Offer({Executable("Korvadin", "new program"),
           {"kit.kvd", "new kit"},
           {"Data/big.bin", "short", 0100644, 4096}});
    EXPECT_NE(Run(), 0);
    EXPECT_TRUE(Said("Can not read zip entry 'Data/big.bin'."));
    EXPECT_EQ(boxes.texts.back(), "Previous version of Korvadin restored.");
    ExpectOldProgramStartedAgain();
    // Listing the whole folder shows that no backup, temporary file or Data directory is left,
    // only the two files present before the run.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Korvadin", "kit.kvd"}));
    EXPECT_EQ(ReadFile(folder / "Korvadin"), "old program");
    EXPECT_EQ(ReadFile(folder / "kit.kvd"), "old kit");
}

TEST_F(UpdaterStepsTest, FailureAfterTheNewProgramWasWrittenRestoresTheOldOne) {
    WriteFile(folder / "kit.kvd", std::string("old kit"));
    Offer({Executable("Korvadin", "new program"), {"kit.kvd", "new kit"}, {"z.txt", "z"}});
    // Placing z.txt fails after the program and kit.kvd were already written, so the restore has
    // to undo files the update had replaced.
    ArchiveInstall::FailPlacingForTest("z.txt");
    EXPECT_NE(Run(), 0);
    EXPECT_TRUE(Said("Can not create file 'z.txt'."));
    EXPECT_EQ(boxes.texts.back(), "Previous version of Korvadin restored.");
    ExpectOldProgramStartedAgain();
    EXPECT_EQ(ReadFile(folder / "Korvadin"), "old program");
    EXPECT_EQ(ReadFile(folder / "kit.kvd"), "old kit");
    EXPECT_FALSE(FileExists(folder / "z.txt"));
    EXPECT_FALSE(FileExists(folder / "Korvadin-Update.zip"));
}

// Four archives the check refuses: unsigned, signed with other keys, an older version signed with
// the right keys, and one whose entry name climbs out of the folder; each is deleted and the
// program is never asked to close.
TEST_F(UpdaterStepsTest, UncheckedArchivesAreRemovedBeforeTheProgramIsClosed) {
    const TestKeys stranger;
    const struct {
        const char* what;
        std::vector<unsigned char> archive;
    } cases[] = {
        {"unsigned", MakeZip({Executable("Korvadin", "evil")})},
        {"signed by a stranger",
         MakeSignedArchive({Executable("Korvadin", "evil")}, "0.6", stranger)},
        {"an older version replayed",
         MakeSignedArchive({Executable("Korvadin", "old")}, "0.5", keys)},
        {"hostile name",
         MakeSignedArchive({Executable("Korvadin", "x"), {"../evil", "x"}}, "0.6", keys)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh host per case, so terminated and started start empty; boxes is not reset.
        host = RecordingHost();
        WriteFile(folder / "Korvadin-Update.zip", c.archive);
        EXPECT_NE(Run(), 0);
        EXPECT_TRUE(host.terminated.empty());
        EXPECT_TRUE(host.started.empty()) << "the program still runs: no second one";
        EXPECT_EQ(ReadFile(folder / "Korvadin"), "old program");
        EXPECT_FALSE(FileExists(folder / "Korvadin-Update.zip"));
        EXPECT_FALSE(FileExists(folder / "../evil"));
    }
}

// When the close request itself returns an error, its text ends the run, nothing is started and
// the archive stays for a later attempt.
TEST_F(UpdaterStepsTest, RefusedCloseRequestsAreReportedAtTheEnd) {
    using T = UpdaterHost::Terminate;
    const struct {
        T result;
        const char* text;
    } cases[] = {
        {T::NoSuchSignal, "wxProcess::Kill Error: no such signal"},
        {T::PermissionDenied, "wxProcess::Kill Error: permission denied"},
        {T::NoSuchProcess, "wxProcess::Kill Error: no such process"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host = RecordingHost();
        host.terminateResult = c.result;
        Offer({Executable("Korvadin", "new program")});
        EXPECT_NE(Run(), 0);
        EXPECT_EQ(boxes.texts.back(), c.text);
        EXPECT_TRUE(host.started.empty()) << "the program still runs: no second one";
        EXPECT_EQ(ReadFile(folder / "Korvadin"), "old program");
        EXPECT_TRUE(FileExists(folder / "Korvadin-Update.zip"));
    }
}

// The close request returns Done but the process keeps running, so the updater warns, kills it
// once and then installs normally.
TEST_F(UpdaterStepsTest, ProgramThatDoesNotCloseIsClosedByForce) {
    Offer({Executable("Korvadin", "new program")});
    host.closesOnRequest = false;
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(host.kills, 1);
    EXPECT_TRUE(
        Said("An Error occured attempting to close Korvadin.exe, the Updater will now "
             "attempt to forcefully close Korvadin.exe"));
    EXPECT_EQ(ReadFile(folder / "Korvadin"), "new program");
}

TEST_F(UpdaterStepsTest, ProgramThatCannotBeClosedIsNeverRenamed) {
    Offer({Executable("Korvadin", "new program")});
    host.terminateResult = UpdaterHost::Terminate::Failed;
    host.killWorks = false;
    EXPECT_NE(Run(), 0);
    // rfind with position 0 returns 0 only when the last text begins with that sentence.
    EXPECT_EQ(boxes.texts.back().rfind("The Updater could not close Korvadin.exe.", 0), 0u);
    EXPECT_TRUE(host.started.empty()) << "the program still runs: no second one";
    EXPECT_EQ(ReadFile(folder / "Korvadin"), "old program");
    EXPECT_FALSE(FileExists(folder / "Korvadin-bac"));
}

// With the program file missing the updater stops before unpacking, starts nothing and leaves the
// archive in place.
TEST_F(UpdaterStepsTest, MissingProgramStopsBeforeUnpacking) {
    ::unlink((folder / "Korvadin").c_str());
    Offer({Executable("Korvadin", "new program")});
    EXPECT_NE(Run(), 0);
    EXPECT_EQ(boxes.texts.back(), "Korvadin.exe could not be found");
    EXPECT_TRUE(host.started.empty()) << "there is no program to start";
    EXPECT_FALSE(FileExists(folder / "Korvadin"));
    EXPECT_TRUE(FileExists(folder / "Korvadin-Update.zip"));
}

}  // namespace
