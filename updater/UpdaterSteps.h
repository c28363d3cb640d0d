#pragma once
// The updater's work from its command line to the new program's start:
// close the running program, back it up, unpack the maker's signed update
// archive over the program's folder as one step, and start the new program,
// or put the old one back and start that again.

#include <string>
#include <vector>

class MessageService;
class UpdaterHost;

struct UpdaterSetup {
    std::string folder;          // the program's folder (the updater's working folder)
    std::string runningVersion;  // the version the updater was built with
    std::string publicKey;       // the maker's key (hex)
    int closeWaitMs = 20000;     // how long the program may take to close
    int killWaitMs = 5000;       // and to end after the forced close
    int settleMs = 1000;         // the pause before the success message
};

// Runs the updater for `arguments` (without the program name), telling the
// user each step's outcome through `messages`. Returns the exit status: 0
// when the new program was started.
int RunUpdater(const std::vector<std::string>& arguments, const UpdaterSetup& setup,
               UpdaterHost& host, MessageService& messages);

// The process id of the "WID" option: "--WID=<n>", "--WID <n>", "-id <n>" or
// "-id=<n>". Returns false with `parsed` false when the line cannot be read,
// and with `parsed` true when it has no WID.
bool ParseUpdaterArguments(const std::vector<std::string>& arguments, long& pid, bool& parsed);
