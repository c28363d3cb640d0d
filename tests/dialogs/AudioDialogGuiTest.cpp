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
#include <functional>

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

// The shown texts of the window that name `rate` in Hz.
std::vector<wxStaticText*> NotesNaming(wxWindow& window, int rate) {
    std::vector<wxStaticText*> notes;
    const wxString hz = wxString::Format("%d Hz", rate);
    std::function<void(wxWindow&)> look = [&](wxWindow& parent) {
        for (wxWindow* child : parent.GetChildren()) {
            auto* text = dynamic_cast<wxStaticText*>(child);
            if (text && text->IsShownOnScreen() && text->GetLabel().Contains(hz))
                notes.push_back(text);
            look(*child);
        }
    };
    look(window);
    return notes;
}

// A stored rate that no device of the interface runs at (44100 on a server
// at 48000) leaves the device lists empty: each says so in the window, with
// the rate the interface runs at, until a rate that lists devices is chosen.
TEST_F(AudioDialogTest, AnEmptyListSaysNoDeviceRunsAtTheChosenRate) {
    audio->LoadInputApi(JACK);
    audio->LoadOutputApi(JACK);
    audio->inputSampleRate = 44100;
    AudioDevices::outputSampleRate = 44100;
    Open();
    dialog->Show();
    DialogRig::Pump(5000, [&] { return dialog->IsShownOnScreen(); });
    DialogRig::Pump(300);
    EXPECT_EQ(dialog->InputList()->GetCount(), 0u);
    EXPECT_EQ(dialog->OutputList()->GetCount(), 0u);
    const auto notes = NotesNaming(*dialog, 44100);
    ASSERT_EQ(notes.size(), 2u) << "one note for each empty list";
    const wxRect client(dialog->GetClientSize());
    for (wxStaticText* note : notes) {
        SCOPED_TRACE(note->GetLabel().utf8_string());
        EXPECT_TRUE(note->GetLabel().Contains("48000 Hz")) << "the rate the server runs at";
        // Whole inside the window, and not under another shown control.
        const wxRect at(note->GetParent()->ClientToScreen(note->GetPosition()), note->GetSize());
        EXPECT_TRUE(wxRect(dialog->ClientToScreen(wxPoint(0, 0)), client.GetSize()).Contains(at));
        for (wxWindow* other : dialog->GetChildren()) {
            if (other == note || other == note->GetParent() || !other->IsShown()) continue;
            EXPECT_FALSE(other->GetScreenRect().Intersects(at)) << other->GetName();
        }
        // Not cut: every line in the note's width, the note in its box.
        wxSize drawn;
        note->GetTextExtent(note->GetLabel(), &drawn.x, &drawn.y);
        EXPECT_GE(note->GetSize().x, drawn.x);
        EXPECT_GE(note->GetSize().y, drawn.y);
        EXPECT_TRUE(wxRect(note->GetParent()->GetClientSize()).Contains(note->GetRect()));
    }
    DialogRig::Screenshot(*dialog, "audio_devices_no_device_at_rate");

    // The server's rate on the input side lists its devices and drops that
    // side's note; the output side still says why it is empty.
    Choose(*dialog->InputRate(), "48000");
    DialogRig::Pump(100);
    EXPECT_NE(Item(*dialog->InputList(), generator->Name()), wxNOT_FOUND);
    EXPECT_TRUE(dialog->InputList()->IsShownOnScreen());
    EXPECT_EQ(NotesNaming(*dialog, 44100).size(), 1u);
    Choose(*dialog->OutputRate(), "48000");
    DialogRig::Pump(100);
    EXPECT_TRUE(NotesNaming(*dialog, 44100).empty());
    EXPECT_TRUE(NotesNaming(*dialog, 48000).empty());
    EXPECT_TRUE(rig.boxes.texts.empty());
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
