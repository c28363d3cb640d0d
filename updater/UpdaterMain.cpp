// The updater: started by the program as "updater --WID=<pid>" in the
// program's folder, it replaces the program with the downloaded update.

#include "net/NetSettings.h"
#include "updater/SystemUpdaterHost.h"
#include "updater/UpdaterSteps.h"

#include <cstdlib>
#include <unistd.h>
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
        char folder[4096];
        UpdaterSetup setup;
        setup.folder = ::getcwd(folder, sizeof folder) ? folder : ".";
        setup.runningVersion = KORVADIN_VERSION;
        setup.publicKey = NetSettings::Load(setup.folder).publicKey;
        const char* log = std::getenv(MESSAGE_LOG_VARIABLE);
        SystemUpdaterHost host(log ? log : "");
        return RunUpdater(arguments, setup, host);
    }
};

}  // namespace

wxIMPLEMENT_APP(UpdaterApp);
