// The MIDI window on the test JACK server: it lists the server's MIDI ports,
// OK opens the selection through the MIDI layer, Cancel puts the lists back.

#include "DeviceDialogGuiRig.h"
#include "JackMidiProbe.h"

#include "devices/MidiDevices.h"
#include "dialogs/DeviceDialogLook.h"
#include "dialogs/MidiDialog.h"
#include "tests/engine/MessageRecorder.h"

#include <algorithm>
#include <cstdlib>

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

}  // namespace
