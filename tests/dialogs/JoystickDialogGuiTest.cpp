// The game-device window over a folder of fake devices: what it lists and
// selects, OK opening the selection through the game-device layer, and
// Cancel putting the list back.

#include "DeviceDialogGuiRig.h"
#include "GameDeviceFakeFolder.h"

#include "devices/Joystick.h"
#include "dialogs/DeviceDialogLook.h"
#include "dialogs/JoystickDialog.h"

#include <wx/frame.h>

namespace {

using Names = std::vector<std::string>;

class JoystickDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.Plug(0, "Pad", {0, 1}, 4);
        fake.Plug(1, "Stick", {0, 1, 5}, 8);
        fake.Plug(3, "Pad", {0, 1}, 4);
        frame = new wxFrame(nullptr, wxID_ANY, "holder");
        joystick = new Joystick(frame, std::make_unique<LinuxGameDeviceSystem>(fake.Folder()));
        // The open device is named before the dialog is built, so the dialog's first list already
        // shows "Stick" as selected.
        joystick->SetDevices({"Stick"});
        dialog = new JoystickDialog(*joystick);
    }
    void TearDown() override {
        // The dialog goes before the frame because it was built over the joystick, which was made
        // with the frame.
        dialog->Destroy();
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    GameDeviceFakeFolder fake;
    wxFrame* frame = nullptr;
    Joystick* joystick = nullptr;
    JoystickDialog* dialog = nullptr;
};

TEST_F(JoystickDialogTest, ListsPresentDevicesWithTheOpenOneSelected) {
    EXPECT_EQ(dialog->GetTitle(), "Game Devices");
    EXPECT_EQ(dialog->GetName(), "dialog");
    EXPECT_EQ(dialog->GetClientSize(), wxSize(230, 210));
    // The joystick hangs off the frame, but the dialog itself has no parent window.
    EXPECT_EQ(dialog->GetParent(), nullptr);
    // The list follows slot order (0, 1, 3) with no gap for the empty slot 2, so item 2 is the
    // device in slot 3.
    EXPECT_EQ(DialogRig::Items(*dialog->List()), (Names{"Pad", "Stick", "Pad"}));
    // Index 1 is "Stick", the one device opened in SetUp.
    EXPECT_EQ(DialogRig::Selected(*dialog->List()), std::vector<int>{1});
    EXPECT_EQ(dialog->List()->GetName(), "listBox");
    DialogRig::Screenshot(*dialog, "game_devices_dialog");
}

TEST_F(JoystickDialogTest, OkOpensTheSelectionInListOrder) {
    DialogRig::ShowAndWait(*dialog);
    // Both chosen items are named "Pad"; they are the devices in slots 0 and 3.
    DialogRig::SelectOnly(*dialog->List(), {0, 2});
    DialogRig::Push(*dialog, DeviceDialogLook::ID_OK);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(joystick->GetOpenNames(), (Names{"Pad", "Pad"}));
    ASSERT_EQ(joystick->OpenCount(), 2);
    // The second opened device comes from list item 2, and its id is 3, the slot it was plugged
    // into, not its list position.
    EXPECT_EQ(joystick->OpenDevice(1)->GetJoystickId(), 3);
    // Both are named "Pad": refreshed, the name selects the first item only.
    dialog->UpdateList();
    EXPECT_EQ(DialogRig::Selected(*dialog->List()), std::vector<int>{0});
}

TEST_F(JoystickDialogTest, CancelPutsTheListBackAndOpensNothing) {
    DialogRig::ShowAndWait(*dialog);
    DialogRig::SelectOnly(*dialog->List(), {0});
    // The device is plugged in while the window is shown, after the selection was changed and
    // before Cancel.
    fake.Plug(5, "Wheel", {0}, 2);
    DialogRig::Push(*dialog, DeviceDialogLook::ID_CANCEL);
    // Pumping events lets the refresh that follows Cancel take place before the list is read.
    DialogRig::Pump(50);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(joystick->GetOpenNames(), Names{"Stick"});
    // A device plugged in meanwhile is listed after the refresh.
    EXPECT_EQ(DialogRig::Items(*dialog->List()), (Names{"Pad", "Stick", "Pad", "Wheel"}));
    // "Wheel" is added at the end, so "Stick" keeps index 1 and its selection comes back from the
    // still-open device.
    EXPECT_EQ(DialogRig::Selected(*dialog->List()), std::vector<int>{1});
}

TEST_F(JoystickDialogTest, OkWithNothingSelectedClosesEveryDevice) {
    // An empty selection followed by OK leaves no device open, even the one opened in SetUp.
    DialogRig::SelectOnly(*dialog->List(), {});
    DialogRig::Push(*dialog, DeviceDialogLook::ID_OK);
    EXPECT_EQ(joystick->OpenCount(), 0);
}

TEST_F(JoystickDialogTest, ButtonOfAnOpenedDeviceReachesTheWindow) {
    DialogRig::SelectOnly(*dialog->List(), {0});
    DialogRig::Push(*dialog, DeviceDialogLook::ID_OK);
    ASSERT_EQ(joystick->OpenCount(), 1);
    // The report crosses from the polling thread to the GUI thread.
    fake.Axis(0, 0, 32767);
    // Events are pumped until the GUI-side position changes or the time limit runs out.
    DialogRig::Pump(10000, [&] { return joystick->OpenDevice(0)->GetXPosition() == 65535; });
    EXPECT_EQ(joystick->OpenDevice(0)->GetXPosition(), 65535);
}

}  // namespace
