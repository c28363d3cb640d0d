// The set-up wizard, opened directly (its menu item stays disabled): the
// host interfaces it offers, the device page's check, the devices it opens and
// the track it adds, page by page.

#include "DeviceDialogGuiRig.h"

#include "devices/AudioDevices.h"
#include "dialogs/WizardDlg.h"
#include "engine/TrackStore.h"
#include "widgets/ModalService.h"

#include <algorithm>
#include <wx/frame.h>
#include <wx/radiobut.h>

namespace {

using Names = std::vector<std::string>;
const std::string JACK = AudioBurstGenerator::HOST_API;

class WizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio->LoadInputApi(JACK);
        frame = new wxFrame(nullptr, wxID_ANY, "main panel");
        wizard = new WizardDlg(frame, store, *audio);
    }
    void TearDown() override {
        wizard->Destroy();
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    // Page 1 with the JACK interface chosen, and Next.
    void ChooseJackAndGoOn() {
        const Names apis = audio->GetInputApiNames();
        const auto jack = std::find(apis.begin(), apis.end(), JACK);
        ASSERT_NE(jack, apis.end());
        wizard->ApiButton(static_cast<int>(jack - apis.begin()))->SetValue(true);
        DialogRig::Push(*wizard, WizardDlg::ID_API_NEXT);
    }

    DialogRig::JackAudioRig rig{"kv-wiz"};
    TrackStore& store = rig.store;
    AudioUiRecorder& ui = rig.ui;
    std::unique_ptr<AudioBurstGenerator>& generator = rig.generator;
    std::unique_ptr<AudioDevices>& audio = rig.audio;
    wxFrame* frame = nullptr;
    WizardDlg* wizard = nullptr;
};

// Page 1 offers every host interface of the audio layer by the name the
// audio library gives it, JACK among them while a JACK server runs; the last
// ends selected, and Next takes the one chosen.
TEST_F(WizardTest, OffersTheInterfacesTheAudioLayerHas) {
    EXPECT_EQ(wizard->GetTitle(), "Drum Setup Wizard");
    EXPECT_EQ(wizard->GetClientSize(), wxSize(400, 300));
    EXPECT_EQ(wizard->GetParent(), frame);
    EXPECT_EQ(wizard->CurrentPage(), 1);
    const Names apis = audio->GetInputApiNames();
    ASSERT_NE(std::find(apis.begin(), apis.end(), JACK), apis.end());
    ASSERT_EQ(wizard->ApiButtonCount(), static_cast<int>(apis.size()));
    for (int i = 0; i < wizard->ApiButtonCount(); ++i) {
        SCOPED_TRACE(apis[static_cast<size_t>(i)]);
        wxRadioButton* choice = wizard->ApiButton(i);
        EXPECT_EQ(choice->GetLabel().utf8_string(), apis[static_cast<size_t>(i)]);
        EXPECT_TRUE(choice->IsEnabled());
        EXPECT_EQ(choice->GetValue(), i + 1 == wizard->ApiButtonCount());
        // The whole name shows beside the picture, inside the window.
        EXPECT_GE(choice->GetSize().GetWidth(), choice->GetBestSize().GetWidth());
        EXPECT_LE(choice->GetRect().GetRight(), wizard->GetClientSize().GetWidth());
    }
    DialogRig::ShowAndWait(*wizard);
    DialogRig::Screenshot(*wizard, "wizard_page1");

    // Next takes the interface chosen, here one that is not in force.
    const auto other = std::find_if(apis.begin(), apis.end(),
                                    [](const std::string& api) { return api != JACK; });
    if (other == apis.end()) return;
    wizard->ApiButton(static_cast<int>(other - apis.begin()))->SetValue(true);
    DialogRig::Push(*wizard, WizardDlg::ID_API_NEXT);
    EXPECT_EQ(audio->inputApi, *other);
    EXPECT_EQ(wizard->CurrentPage(), 2);
}

// With no rate stored yet, page 2 lists the devices at the rate the JACK
// server runs at.
TEST_F(WizardTest, NoRateYetListsTheDevicesAtTheServersRate) {
    audio->inputSampleRate = 0;
    AudioDevices::outputSampleRate = 0;
    ChooseJackAndGoOn();
    ASSERT_EQ(wizard->CurrentPage(), 2);
    EXPECT_EQ(audio->inputSampleRate, 48000);
    EXPECT_NE(wizard->DeviceList()->FindString(generator->Name(), true), wxNOT_FOUND);
}

TEST_F(WizardTest, WalksThePagesOpeningTheDevicesAndAddingATrack) {
    DialogRig::ShowAndWait(*wizard);
    ChooseJackAndGoOn();
    ASSERT_EQ(wizard->CurrentPage(), 2);
    EXPECT_EQ(audio->inputApi, JACK);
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
