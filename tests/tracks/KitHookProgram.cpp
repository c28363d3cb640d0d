// The program with a test hook, for the end-to-end tests: it answers its own
// file dialogs and questions, opens the MIDI ports the test names, and runs
// the kit commands of the menus in the order the test gives:
//
//   KORVADIN_HOOK_STEPS     "open:NAME;saveas:NAME;..." (files in the "Kits"
//                           folder beside the executable)
//   KORVADIN_HOOK_MIDI_IN   a MIDI port to take signals from
//   KORVADIN_HOOK_MIDI_OUT  a MIDI port to play to
//
// When every step is done it prints "ready: <window title>" on stdout. Every
// message the program shows goes to stderr, answered OK (questions: No).

#include "app/MainFrame.h"
#include "app/MainPanel.h"
#include "app/Program.h"
#include "app/MyApp.h"
#include "devices/MidiDevices.h"
#include "tracks/KitCommands.h"
#include "widgets/ModalService.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <wx/init.h>
#include <wx/tokenzr.h>

namespace {

wxString Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? wxString::FromUTF8(value) : wxString();
}

class HookApp : public MyApp {
public:
    bool OnInit() override {
        ModalService::SetAnswerer([this](const ModalRequest& request) {
            ModalAnswer answer;
            if (request.kind == ModalRequest::Kind::File) {
                std::fprintf(stderr, "file dialog: %s -> %s\n", request.message.utf8_str().data(),
                             fileAnswer.utf8_str().data());
                answer.code = fileAnswer.empty() ? wxID_CANCEL : wxID_OK;
                answer.directory = KitCommands::KitsFolder();
                answer.fileName = fileAnswer;
                return answer;
            }
            std::fprintf(stderr, "message: %s | %s\n", request.caption.utf8_str().data(),
                         request.message.utf8_str().data());
            answer.code = request.style & wxYES_NO ? wxNO : wxOK;
            return answer;
        });
        if (!MyApp::OnInit()) return false;
        CallAfter([this] { RunSteps(); });
        return true;
    }

private:
    void RunSteps() {
        Program& program = *mainFrame->program;
        const wxString in = Environment("KORVADIN_HOOK_MIDI_IN");
        const wxString out = Environment("KORVADIN_HOOK_MIDI_OUT");
        if (!out.empty()) program.midiDevices->SetOutputs({out.ToStdString()});
        if (!in.empty()) {
            program.midiDevices->SetInputs({in.ToStdString()});
            program.midiDevices->StartInputs();
        }
        wxStringTokenizer steps(Environment("KORVADIN_HOOK_STEPS"), ";");
        while (steps.HasMoreTokens()) {
            const wxString step = steps.GetNextToken();
            fileAnswer = step.AfterFirst(':');
            if (step.StartsWith("open:"))
                program.kitCommands->OpenKit();
            else if (step.StartsWith("saveas:"))
                program.kitCommands->SaveKit(true);
            fileAnswer.clear();
        }
        std::printf("ready: %s\n", mainFrame->GetTitle().utf8_str().data());
        std::fflush(stdout);
    }

    wxString fileAnswer;
};

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new HookApp);
    return wxEntry(argc, argv);
}
