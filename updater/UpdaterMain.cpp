// The updater: written out beside the program and started by it as
// "updater --WID=<pid>", it replaces the program with the downloaded update.
// It works in its own folder, the program's, whatever the working folder.

#include "engine/ExecutableFolder.h"
#include "net/NetSettings.h"
#include "updater/SystemUpdaterHost.h"
#include "updater/UpdaterSteps.h"
#include "widgets/ModalMessages.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <wx/app.h>

namespace {

// Tests read the updater's messages from this file instead of answering boxes.
const char* const MESSAGE_LOG_VARIABLE = "KORVADIN_UPDATER_MESSAGE_LOG";

// Appends each message to the file, one "caption|text" line, and goes on at
// once.
class MessageLog : public MessageService {
public:
    explicit MessageLog(std::string file) : path(std::move(file)) {}
    void Show(const std::string& caption, const std::string& text, int) override {
        std::ofstream(path, std::ios::app) << caption << "|" << text << "\n";
    }
    bool Ask(const std::string& caption, const std::string& text, int look) override {
        Show(caption, text, look);
        return false;
    }

private:
    std::string path;
};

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
        std::unique_ptr<MessageService> messages;
        if (log && *log)
            messages = std::make_unique<MessageLog>(log);
        else
            messages = std::make_unique<ModalMessages>();
        SystemUpdaterHost host;
        return RunUpdater(arguments, setup, host, *messages);
    }
};

}  // namespace

wxIMPLEMENT_APP(UpdaterApp);
