// The updater: written out beside the program and started by it as
// "updater --WID=<pid>", it replaces the program with the downloaded update.
// It works in its own folder, the program's, whatever the working folder.

#include "engine/ExecutableFolder.h"
#include "net/NetSettings.h"
#include "updater/SystemUpdaterHost.h"
#include "updater/UpdaterSteps.h"

#include <cstdlib>
#include <wx/app.h>

namespace {

// Tests read the updater's messages from this file instead of answering boxes.
const char* const MESSAGE_LOG_VARIABLE = "KORVADIN_UPDATER_MESSAGE_LOG";

class UpdaterApp : public wxApp {
public:
    bool OnInit() override { return true; }  // no default options: the steps read the line

    int OnRun() override {
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i) arguments.push_back(argv[i].ToStdString(wxConvUTF8));
        UpdaterSetup setup;
        setup.folder = ExecutableFolder();
        setup.runningVersion = KORVADIN_VERSION;
        setup.publicKey = NetSettings::Load(setup.folder).publicKey;
        const char* log = std::getenv(MESSAGE_LOG_VARIABLE);
        SystemUpdaterHost host(log ? log : "");
        return RunUpdater(arguments, setup, host);
    }
};

}  // namespace

wxIMPLEMENT_APP(UpdaterApp);
