#include "updater/UpdaterSteps.h"

#include "engine/MessageService.h"
#include "net/ArchiveInstall.h"
#include "net/UpdateArchive.h"
#include "updater/UpdaterHost.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const MESSAGE = "Message";
const char* const PROGRAM = "Korvadin";
const char* const PROGRAM_BACKUP = "Korvadin-bac";
const char* const SYMBOLS = "Korvadin.pdb";
const char* const SYMBOLS_BACKUP = "Korvadin-bac.pdb";

bool ReadNumber(const std::string& text, long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0';
}

class Steps {
public:
    Steps(const UpdaterSetup& s, UpdaterHost& h, MessageService& m)
        : setup(s), host(h), messages(m) {}

    int Run(const std::vector<std::string>& arguments);

private:
    std::string Path(const char* name) const { return setup.folder + "/" + name; }
    bool Exists(const char* name) const {
        struct stat info;
        return ::lstat(Path(name).c_str(), &info) == 0;
    }
    bool Move(const char* from, const char* to) const {
        return std::rename(Path(from).c_str(), Path(to).c_str()) == 0;
    }
    // Each message is a centred box with OK; the steps go on once it is
    // answered.
    void Tell(const std::string& caption, const std::string& text) {
        messages.Show(caption, text, MessageService::CENTRED);
    }
    void Say(const std::string& text) { Tell(MESSAGE, text); }

    bool CloseProgram(long pid);
    bool BackUp();
    bool Restore();

    const UpdaterSetup& setup;
    UpdaterHost& host;
    MessageService& messages;
    std::string closeError;
};

bool Steps::CloseProgram(long pid) {
    switch (host.TerminateProcess(pid)) {
        case UpdaterHost::Terminate::Done:
            if (host.WaitForEnd(pid, setup.closeWaitMs)) return true;
            break;
        case UpdaterHost::Terminate::NoSuchSignal:
            closeError = "wxProcess::Kill Error: no such signal";
            return false;
        case UpdaterHost::Terminate::PermissionDenied:
            closeError = "wxProcess::Kill Error: permission denied";
            return false;
        case UpdaterHost::Terminate::NoSuchProcess:
            closeError = "wxProcess::Kill Error: no such process";
            return false;
        case UpdaterHost::Terminate::Failed:
            break;
    }
    Tell("Korvadin Updater",
         "An Error occured attempting to close Korvadin.exe, the Updater will now attempt to "
         "forcefully close Korvadin.exe");
    if (host.ProcessExists(pid) &&
        !(host.KillProcess(pid) && host.WaitForEnd(pid, setup.killWaitMs))) {
        Say("The Updater could not close Korvadin.exe. To apply the update, please extract the "
            "Korvadin-Update.zip file located in your Korvadin folder and delete "
            "Korvadin-Update.zip "
            "when finnished.");
        return false;
    }
    return true;
}

bool Steps::BackUp() {
    if (!Exists(PROGRAM)) {
        Say("Korvadin.exe could not be found");
        return false;
    }
    if (!Move(PROGRAM, PROGRAM_BACKUP)) {
        Say("Korvadin.exe could not be backed up");
        return false;
    }
    if (Exists(SYMBOLS) && !Move(SYMBOLS, SYMBOLS_BACKUP)) {
        Say("Korvadin.pdb could not be backed up");
        // The executable goes back at once: the program stays startable.
        Move(PROGRAM_BACKUP, PROGRAM);
        return false;
    }
    return true;
}

bool Steps::Restore() {
    Say("An error occured updating Korvadin, restoring original version.");
    if (Exists(PROGRAM_BACKUP) && !Move(PROGRAM_BACKUP, PROGRAM)) {
        Say("Korvadin.exe could not be restored");
        return false;
    }
    if (Exists(SYMBOLS_BACKUP) && !Move(SYMBOLS_BACKUP, SYMBOLS)) {
        Say("Korvadin.pdb could not be restored");
        return false;
    }
    Say("Previous version of Korvadin restored.");
    return true;
}

int Steps::Run(const std::vector<std::string>& arguments) {
    Say(arguments.empty() ? std::string() : arguments[0]);
    long pid = 0;
    bool parsed = false;
    if (!ParseUpdaterArguments(arguments, pid, parsed)) {
        Say(parsed ? "The Updater did not recieve a WID command" : "Parse Failed");
        return 1;
    }
    // Never this process, its parent chain's init, or a group.
    if (pid <= 1 || pid == long(::getpid()) || !host.ProcessExists(pid)) {
        Say("The Korvadin.exe Process does not exist to be terminated");
        return 1;
    }

    // Only an archive the maker signed for a newer version is installed;
    // anything else is removed before the program is even asked to close.
    const UpdateArchive archive =
        UpdateArchive::Open(Path(UpdateArchive::FILE_NAME), setup.publicKey, setup.runningVersion);
    if (!archive.ok()) {
        std::remove(Path(UpdateArchive::FILE_NAME).c_str());
        Say("The update was refused and removed: " + archive.error + ". Korvadin was not changed.");
        return 1;
    }

    const bool closed = CloseProgram(pid);
    if (closed && BackUp()) {
        ArchiveInstall install(archive, setup.folder);
        const bool unpacked = install.Run();
        if (!unpacked) Say(install.error);
        if (unpacked && Exists(PROGRAM)) {
            install.Finish();
            for (const char* name : {UpdateArchive::FILE_NAME, PROGRAM_BACKUP, SYMBOLS_BACKUP})
                std::remove(Path(name).c_str());
            host.Sleep(setup.settleMs);
            Say("Korvadin Updated Successfully.");
            if (host.Start(Path(PROGRAM))) return 0;
            Say("The new version of Korvadin could not be started.");
            return 1;
        }
        // Half an update is no update: every replaced file is back already.
        install.Rollback();
        Restore();
        // An archive that cannot be installed would fail the same way at
        // every start: the folder is left as it was before it came.
        std::remove(Path(UpdateArchive::FILE_NAME).c_str());
    }
    // The program was closed for an update that did not happen: whatever
    // stands under its name now (the restored one) runs again, as the new
    // one would have, so the drummer is not left without it.
    if (closed && Exists(PROGRAM) && !host.Start(Path(PROGRAM)))
        Say("The previous version of Korvadin could not be started.");
    if (!closeError.empty()) Say(closeError);
    return 1;
}

}  // namespace

bool ParseUpdaterArguments(const std::vector<std::string>& arguments, long& pid, bool& parsed) {
    parsed = false;
    bool found = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string value;
        bool named = false;
        for (const char* option : {"--WID", "-id", "-WID", "--id"}) {
            const std::string name = option;
            if (argument == name) {
                if (i + 1 >= arguments.size()) return false;
                value = arguments[++i];
                named = true;
            } else if (argument.compare(0, name.size() + 1, name + "=") == 0) {
                value = argument.substr(name.size() + 1);
                named = true;
            }
            if (named) break;
        }
        if (!named) return false;  // an unknown option or a stray word
        if (!ReadNumber(value, pid)) return false;
        found = true;
    }
    parsed = true;
    return found;
}

int RunUpdater(const std::vector<std::string>& arguments, const UpdaterSetup& setup,
               UpdaterHost& host, MessageService& messages) {
    return Steps(setup, host, messages).Run(arguments);
}
