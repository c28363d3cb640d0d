// The set-up wizard, opened directly (its menu item stays disabled): the
// interfaces it offers, the device page's check, the devices it opens and
// the track it adds, page by page.

#include "DeviceDialogGuiRig.h"

#include "devices/AudioDevices.h"
#include "dialogs/WizardDlg.h"
#include "engine/TrackStore.h"
#include "widgets/ModalService.h"

#include <wx/frame.h>
#include <wx/radiobut.h>

namespace {

using Names = std::vector<std::string>;
const std::string JACK = AudioBurstGenerator::HOST_API;

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio->LoadInputApi(JACK);
        rig.store.SetAudioDevices(audio.get());
        frame = new wxFrame(nullptr, wxID_ANY, "main panel");
        wizard = new WizardDlg(frame, store);
    }
    void TearDown() override {
        wizard->Destroy();
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    DialogRig::JackAudioRig rig{"kv-wiz"};
    TrackStore& store = rig.store;
    AudioUiRecorder& ui = rig.ui;
    std::unique_ptr<AudioBurstGenerator>& generator = rig.generator;
    std::unique_ptr<AudioDevices>& audio = rig.audio;
    wxFrame* frame = nullptr;
    WizardDlg* wizard = nullptr;
};

TEST_F(WizardTest, OffersOnlyTheInterfacesTheAudioLayerHas) {
    EXPECT_EQ(wizard->GetTitle(), "Drum Setup Wizard");
    EXPECT_EQ(wizard->GetClientSize(), wxSize(400, 300));
    EXPECT_EQ(wizard->GetParent(), frame);
    EXPECT_EQ(wizard->CurrentPage(), 1);
    // None of the three is an interface of this machine's audio library, so
    // Next keeps the interface in force.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(wizard->ApiButton(i)->IsEnabled());
    }
    EXPECT_EQ(wizard->ApiButton(0)->GetLabel(), "Windows MME");
    DialogRig::Screenshot(*wizard, "wizard_page1");
}

TEST_F(WizardTest, WalksThePagesOpeningTheDevicesAndAddingATrack) {
    DialogRig::ShowAndWait(*wizard);
    DialogRig::Push(*wizard, WizardDlg::ID_API_NEXT);
    ASSERT_EQ(wizard->CurrentPage(), 2);
    // The devices of the interface in force.
    const int pads = wizard->DeviceList()->FindString(generator->Name(), true);
    ASSERT_NE(pads, wxNOT_FOUND);
    DialogRig::Screenshot(*wizard, "wizard_page2");

    {
        ModalAnswer ok;
        ok.code = wxOK;
        ScopedModalAnswerer answers(ok);
        DialogRig::Push(*wizard, WizardDlg::ID_DEVICES_NEXT);
        ASSERT_EQ(answers.Requests().size(), 1u);
        EXPECT_EQ(answers.Requests()[0].message, "Please select an audio device");
        EXPECT_EQ(answers.Requests()[0].caption, "Message");
    }
    EXPECT_EQ(wizard->CurrentPage(), 2);

    DialogRig::SelectOnly(*wizard->DeviceList(), {pads});
    DialogRig::Push(*wizard, WizardDlg::ID_DEVICES_NEXT);
    EXPECT_EQ(wizard->CurrentPage(), 3);
    EXPECT_EQ(audio->inputNames, Names{generator->Name()});
    EXPECT_EQ(audio->inputStreams.size(), 1u);
    DialogRig::Screenshot(*wizard, "wizard_page3");

    const int before = store.trackCount;
    DialogRig::Push(*wizard, WizardDlg::ID_ADD_TRACK);
    EXPECT_EQ(store.trackCount, before + 1);
    EXPECT_EQ(wizard->CurrentPage(), 4);
    DialogRig::Screenshot(*wizard, "wizard_page4");

    DialogRig::Push(*wizard, WizardDlg::ID_FINISH);
    DialogRig::Pump(50);
    EXPECT_FALSE(wizard->IsShown());
}

}  // namespace
