// The MIDI window on the test JACK server: it lists the server's MIDI ports,
// OK opens the selection through the MIDI layer, Cancel puts the lists back.

#include "DeviceDialogGuiRig.h"
#include "JackMidiProbe.h"

#include "devices/MidiDevices.h"
#include "dialogs/DeviceDialogLook.h"
#include "dialogs/MidiDialog.h"
#include "tests/engine/MessageRecorder.h"

#include <wx/stattext.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace {

using Names = std::vector<std::string>;

int IndexOf(const wxListBox& list, const std::string& name) {
    return list.FindString(wxString::FromUTF8(name), true);
}

class MidiDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KORVADIN_MIDI_API", "jack", 1);
        probe = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-mididlg"),
                                                Names{"pad"}, Names{"drum"});
        midi = std::make_unique<MidiDevices>(nullptr);
        midi->SetMessages(&boxes);
        midi->SetOutputs({probe->ReceiverName(0)});
        dialog = new MidiDialog(*midi);
    }
    void TearDown() override {
        EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
        dialog->Destroy();
        wxTheApp->ProcessPendingEvents();
        midi.reset();
        probe.reset();
    }

    std::unique_ptr<JackMidiProbe> probe;
    // No box is expected from the MIDI layer.
    MessageRecorder boxes;
    std::unique_ptr<MidiDevices> midi;
    MidiDialog* dialog = nullptr;
};

TEST_F(MidiDialogTest, ListsTheServersPortsWithTheOpenOnesSelected) {
    EXPECT_EQ(dialog->GetTitle(), "Midi Devices");
    EXPECT_EQ(dialog->GetClientSize(), wxSize(435, 210));
    const int pad = IndexOf(*dialog->InputList(), probe->SenderName(0));
    const int drum = IndexOf(*dialog->OutputList(), probe->ReceiverName(0));
    ASSERT_NE(pad, wxNOT_FOUND);
    ASSERT_NE(drum, wxNOT_FOUND);
    EXPECT_TRUE(DialogRig::Selected(*dialog->InputList()).empty());
    EXPECT_EQ(DialogRig::Selected(*dialog->OutputList()), std::vector<int>{drum});
    DialogRig::Screenshot(*dialog, "midi_devices_dialog");
}

TEST_F(MidiDialogTest, OkOpensTheSelectionAndCancelPutsItBack) {
    DialogRig::ShowAndWait(*dialog);
    const int pad = IndexOf(*dialog->InputList(), probe->SenderName(0));
    ASSERT_NE(pad, wxNOT_FOUND);
    DialogRig::SelectOnly(*dialog->InputList(), {pad});
    DialogRig::SelectOnly(*dialog->OutputList(), {});
    DialogRig::Push(*dialog, DeviceDialogLook::ID_OK);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(midi->inputNames, Names{probe->SenderName(0)});
    EXPECT_TRUE(midi->outputNames.empty());

    DialogRig::ShowAndWait(*dialog);
    DialogRig::SelectOnly(*dialog->InputList(), {});
    DialogRig::Push(*dialog, DeviceDialogLook::ID_CANCEL);
    DialogRig::Pump(50);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(midi->inputNames, Names{probe->SenderName(0)});
    EXPECT_EQ(DialogRig::Selected(*dialog->InputList()),
              std::vector<int>{IndexOf(*dialog->InputList(), probe->SenderName(0))});
}

// A MIDI system whose server does not answer until the test lets it: each
// new client object waits, then comes from the test JACK server.
class SilentUntilLetGo : public MidiPortFactory {
public:
    std::unique_ptr<MidiInClient> NewInput(const std::string& clientName) override {
        WaitForAnswer();
        return server.NewInput(clientName);
    }
    std::unique_ptr<MidiOutClient> NewOutput(const std::string& clientName) override {
        WaitForAnswer();
        return server.NewOutput(clientName);
    }
    void LetGo() {
        std::lock_guard<std::mutex> hold(lock);
        answering = true;
        answered.notify_all();
    }

private:
    void WaitForAnswer() {
        std::unique_lock<std::mutex> hold(lock);
        answered.wait(hold, [this] { return answering; });
    }
    RtMidiPortFactory server;
    std::mutex lock;
    std::condition_variable answered;
    bool answering = false;
};

// The window's text that tells why its lists are empty, when shown (wrapped
// over lines to fit).
bool SaysTheServerDoesNotAnswer(const wxWindow& window) {
    for (const wxWindow* child : window.GetChildren()) {
        wxString text = child->GetLabel();
        text.Replace("\n", " ");
        if (dynamic_cast<const wxStaticText*>(child) && child->IsShown() &&
            text == wxString::FromUTF8(MidiDevices::NO_ANSWER))
            return true;
    }
    return false;
}

// Opened while the sound server does not answer, the window's lists are
// empty and the window says why, also when it is opened again while the
// listing it asked for still waits (the box says it once); once the server
// answers, the lists fill and the line goes.
TEST(MidiDialogOnSilentServer, EmptyListsSayTheServerDoesNotAnswer) {
    setenv("KORVADIN_MIDI_API", "jack", 1);
    auto silent = std::make_unique<SilentUntilLetGo>();
    SilentUntilLetGo& server = *silent;
    MessageRecorder boxes;
    MidiDevices midi(nullptr, std::move(silent));
    midi.SetMessages(&boxes);
    midi.SetServerWait(std::chrono::milliseconds(300));
    auto* dialog = new MidiDialog(midi);
    DialogRig::ShowAndWait(*dialog);
    EXPECT_TRUE(DialogRig::Items(*dialog->InputList()).empty());
    EXPECT_TRUE(SaysTheServerDoesNotAnswer(*dialog));
    DialogRig::Screenshot(*dialog, "midi_devices_dialog_no_answer");

    DialogRig::Push(*dialog, DeviceDialogLook::ID_CANCEL);
    DialogRig::ShowAndWait(*dialog);
    EXPECT_TRUE(SaysTheServerDoesNotAnswer(*dialog)) << "opened again while the listing waits";
    EXPECT_EQ(boxes.TextsCaptioned("Message"), Names{MidiDevices::NO_ANSWER});

    server.LetGo();
    DialogRig::Pump(10000, [&] { return midi.CallsStillWaiting() == 0; });
    DialogRig::Push(*dialog, DeviceDialogLook::ID_CANCEL);
    DialogRig::ShowAndWait(*dialog);
    EXPECT_FALSE(SaysTheServerDoesNotAnswer(*dialog));
    dialog->Destroy();
    wxTheApp->ProcessPendingEvents();
}

}  // namespace
