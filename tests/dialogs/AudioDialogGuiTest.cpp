// The audio window on the test JACK server: it lists the server's clients as
// devices, a rate change takes effect at once, OK opens the selection and
// Cancel puts back the rates of the last OK.

#include "DeviceDialogGuiRig.h"

#include "devices/AudioDevices.h"
#include "dialogs/AudioDialog.h"
#include "dialogs/DeviceDialogLook.h"
#include "engine/TrackStore.h"

#include <wx/combobox.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

using Names = std::vector<std::string>;
const std::string JACK = AudioBurstGenerator::HOST_API;

class AudioDialogTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (dialog) dialog->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    void Open() { dialog = new AudioDialog(*audio); }
    // Chooses a combo item as the user does: the selection, then its event.
    void Choose(wxComboBox& combo, const std::string& text) {
        const int item = combo.FindString(text, true);
        ASSERT_NE(item, wxNOT_FOUND) << text;
        combo.SetSelection(item);
        wxCommandEvent event(wxEVT_COMBOBOX, combo.GetId());
        event.SetEventObject(&combo);
        event.SetInt(item);
        combo.GetEventHandler()->ProcessEvent(event);
    }
    int Item(const wxListBox& list, const std::string& name) {
        return list.FindString(wxString::FromUTF8(name), true);
    }

    DialogRig::JackAudioRig rig{"kv-dlg"};
    TrackStore& store = rig.store;
    AudioUiRecorder& ui = rig.ui;
    std::unique_ptr<AudioBurstGenerator>& generator = rig.generator;
    std::unique_ptr<AudioDevices>& audio = rig.audio;
    AudioDialog* dialog = nullptr;
};

TEST_F(AudioDialogTest, ListsTheServersClientsAndTheCurrentRates) {
    Open();
    EXPECT_EQ(dialog->GetTitle(), "Audio Devices");
    EXPECT_EQ(dialog->GetClientSize(), wxSize(460, 290));
    EXPECT_EQ(dialog->InputRate()->GetValue(), "48000");
    EXPECT_EQ(dialog->InputRate()->GetCount(), 12u);
    EXPECT_FALSE(dialog->AsioInputButton()->IsShown());
    Choose(*dialog->InputApi(), JACK);
    Choose(*dialog->OutputApi(), JACK);
    EXPECT_NE(Item(*dialog->InputList(), generator->Name()), wxNOT_FOUND);
    DialogRig::Screenshot(*dialog, "audio_devices_dialog");
}

// Each interface box holds the longest interface name whole, and stands
// clear of the caption above it.
TEST_F(AudioDialogTest, InterfaceNamesFitTheirBoxesUnderTheCaptions) {
    Open();
    dialog->Show();
    wxTheApp->ProcessPendingEvents();
    for (wxComboBox* api : {dialog->InputApi(), dialog->OutputApi()}) {
        SCOPED_TRACE(api == dialog->InputApi() ? "input" : "output");
        ASSERT_NE(api->FindString(JACK, true), wxNOT_FOUND);
        EXPECT_LE(api->GetBestSize().x, api->GetSize().x) << "a name would be cut";
        const wxRect box = api->GetRect();
        for (wxWindow* child : dialog->GetChildren()) {
            auto* caption = dynamic_cast<wxStaticText*>(child);
            if (!caption || !caption->GetRect().Intersects(wxRect(box.x, 0, box.width, box.y + 1)))
                continue;
            EXPECT_LT(caption->GetRect().GetBottom() + 2, box.GetTop()) << caption->GetLabel();
        }
    }
}

// With no rate stored yet the window opens at the rate the JACK server runs
// at, whose devices it lists at once: at 44100 it would list none.
TEST_F(AudioDialogTest, NoRateYetStartsAtTheServersRateAndListsItsDevices) {
    audio->LoadInputApi(JACK);
    audio->LoadOutputApi(JACK);
    audio->inputSampleRate = 0;
    AudioDevices::outputSampleRate = 0;
    ASSERT_EQ(audio->InterfaceSampleRate(JACK, true), 48000);
    Open();
    EXPECT_EQ(dialog->InputApi()->GetValue(), JACK);
    EXPECT_EQ(dialog->InputRate()->GetValue(), "48000");
    EXPECT_EQ(dialog->OutputRate()->GetValue(), "48000");
    EXPECT_EQ(audio->inputSampleRate, 48000);
    EXPECT_NE(Item(*dialog->InputList(), generator->Name()), wxNOT_FOUND);
    EXPECT_GT(dialog->OutputList()->GetCount(), 0u);
    DialogRig::Screenshot(*dialog, "audio_devices_no_rate_stored");
    // Cancel after a rate change goes back to what the window showed, never to the list's first
    // rate.
    Choose(*dialog->InputRate(), "22050");
    EXPECT_EQ(audio->inputSampleRate, 22050);
    DialogRig::Push(*dialog, DeviceDialogLook::ID_CANCEL);
    EXPECT_EQ(audio->inputSampleRate, 48000);
    EXPECT_EQ(AudioDevices::outputSampleRate, 48000);
    EXPECT_EQ(dialog->InputRate()->GetValue(), "48000");
}

// A stored rate stays, whatever the interface runs at.
TEST_F(AudioDialogTest, AStoredRateIsKept) {
    audio->LoadInputApi(JACK);
    audio->inputSampleRate = 44100;
    AudioDevices::outputSampleRate = 22050;
    Open();
    EXPECT_EQ(dialog->InputRate()->GetValue(), "44100");
    EXPECT_EQ(dialog->OutputRate()->GetValue(), "22050");
}

TEST_F(AudioDialogTest, OkOpensTheSelectionAndCancelRestoresItsRates) {
    Open();
    DialogRig::ShowAndWait(*dialog);
    Choose(*dialog->InputApi(), JACK);
    Choose(*dialog->InputRate(), "48000");
    const int pads = Item(*dialog->InputList(), generator->Name());
    ASSERT_NE(pads, wxNOT_FOUND);
    DialogRig::SelectOnly(*dialog->InputList(), {pads});
    DialogRig::Push(*dialog, DeviceDialogLook::ID_OK);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(audio->inputApi, JACK);
    EXPECT_EQ(audio->inputNames, Names{generator->Name()});
    EXPECT_EQ(audio->inputStreams.size(), 1u);

    // A rate change takes effect at once and empties the selection ...
    DialogRig::ShowAndWait(*dialog);
    Choose(*dialog->OutputRate(), "96000");
    EXPECT_EQ(AudioDevices::outputSampleRate, 96000);
    EXPECT_TRUE(DialogRig::Selected(*dialog->InputList()).empty());
    // ... and Cancel puts back the rates and the selection of the last OK.
    DialogRig::Push(*dialog, DeviceDialogLook::ID_CANCEL);
    DialogRig::Pump(50);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(AudioDevices::outputSampleRate, 48000);
    EXPECT_EQ(dialog->OutputRate()->GetValue(), "48000");
    EXPECT_EQ(DialogRig::Selected(*dialog->InputList()),
              std::vector<int>{Item(*dialog->InputList(), generator->Name())});
    EXPECT_EQ(audio->inputNames, Names{generator->Name()});
    EXPECT_TRUE(rig.boxes.texts.empty());
}

}  // namespace
