// The device lists of the Midi, Audio and Game Devices windows take several
// devices: a plain click toggles the clicked device and leaves the others
// chosen, and OK opens every chosen one. Clicked with the real mouse (XTest)
// on windows that the window manager has mapped and placed.

#include "DeviceDialogGuiRig.h"
#include "GameDeviceFakeFolder.h"
#include "JackMidiProbe.h"

#include "devices/Joystick.h"
#include "devices/MidiDevices.h"
#include "dialogs/AudioDialog.h"
#include "dialogs/DeviceDialogLook.h"
#include "dialogs/JoystickDialog.h"
#include "dialogs/MidiDialog.h"

#include <wx/frame.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace {

using Names = std::vector<std::string>;

// One device window whose list is clicked: `first` is open when the window
// opens (so it shows selected), `second` is another device of the same list.
struct ListWindow {
    virtual ~ListWindow() = default;
    virtual wxDialog& Window() = 0;
    virtual wxListBox& List() = 0;
    // What the window's layer has open.
    virtual Names Opened() = 0;
    std::string first, second;
};

struct GameWindow : ListWindow {
    GameWindow() {
        fake.Plug(0, "Pad", {0, 1}, 4);
        fake.Plug(1, "Stick", {0, 1, 5}, 8);
        holder = new wxFrame(nullptr, wxID_ANY, "holder");
        joystick = new Joystick(holder, std::make_unique<LinuxGameDeviceSystem>(fake.Folder()));
        first = "Stick";
        second = "Pad";
        joystick->SetDevices({first});
        dialog = new JoystickDialog(*joystick);
    }
    ~GameWindow() override {
        dialog->Destroy();
        holder->Destroy();
    }
    wxDialog& Window() override { return *dialog; }
    wxListBox& List() override { return *dialog->List(); }
    Names Opened() override { return joystick->GetOpenNames(); }

    GameDeviceFakeFolder fake;
    wxFrame* holder = nullptr;
    Joystick* joystick = nullptr;
    JoystickDialog* dialog = nullptr;
};

struct MidiWindow : ListWindow {
    MidiWindow() {
        setenv("KORVADIN_MIDI_API", "jack", 1);
        probe = std::make_unique<JackMidiProbe>(JackMidiProbe::UniqueName("kv-clicks"),
                                                Names{"pad", "hat"}, Names{});
        midi = std::make_unique<MidiDevices>(nullptr);
        midi->SetMessages(&boxes);
        first = probe->SenderName(0);
        second = probe->SenderName(1);
        midi->SetInputs({first});
        dialog = new MidiDialog(*midi);
    }
    ~MidiWindow() override {
        EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
        dialog->Destroy();
        wxTheApp->ProcessPendingEvents();
        midi.reset();
    }
    wxDialog& Window() override { return *dialog; }
    wxListBox& List() override { return *dialog->InputList(); }
    Names Opened() override { return midi->inputNames; }

    std::unique_ptr<JackMidiProbe> probe;
    MessageRecorder boxes;
    std::unique_ptr<MidiDevices> midi;
    MidiDialog* dialog = nullptr;
};

struct AudioWindow : ListWindow {
    AudioWindow() {
        rig.audio->LoadInputApi(AudioBurstGenerator::HOST_API);
        first = rig.generator->Name();
        second = "system";
        rig.audio->SetInputs({first});
        dialog = new AudioDialog(*rig.audio);
    }
    ~AudioWindow() override {
        EXPECT_TRUE(rig.boxes.texts.empty()) << ::testing::PrintToString(rig.boxes.texts);
        dialog->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    wxDialog& Window() override { return *dialog; }
    wxListBox& List() override { return *dialog->InputList(); }
    Names Opened() override { return rig.audio->inputNames; }

    DialogRig::JackAudioRig rig{"kv-clicks"};
    AudioDialog* dialog = nullptr;
};

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<ListWindow>()> make;
};

std::ostream& operator<<(std::ostream& os, const WindowCase& c) {
    return os << c.name;
}

// Shows the window and waits until the window manager has mapped it and
// left it in its place.
void ShowMapped(wxWindow& window) {
    window.Show();
    wxPoint last(-1, -1);
    int still = 0;
    DialogRig::Pump(5000, [&] {
        const wxPoint at = window.GetScreenPosition();
        still = window.IsShownOnScreen() && at == last ? still + 1 : 0;
        last = at;
        return still >= 25;
    });
}

// The middle of an item's row, in the list's client coordinates.
wxPoint ItemCentre(const wxListBox& list, int item) {
    const int x = list.GetClientSize().x / 4;
    int top = -1, bottom = -1;
    for (int y = 0; y < list.GetClientSize().y; ++y) {
        if (list.HitTest(x, y) != item) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    return wxPoint(x, (top + bottom) / 2);
}

// Moves the real pointer over `target` at `at` (its client coordinates) and
// waits until the window has seen the pointer come: then it is on the
// screen where the program thinks it is and takes the mouse.
bool PointAt(wxWindow& target, const wxPoint& at) {
    bool seen = false;
    auto watch = [&](wxMouseEvent& event) {
        seen = true;
        event.Skip();
    };
    target.Bind(wxEVT_MOTION, watch);
    wxUIActionSimulator mouse;
    for (int attempt = 0; attempt < 20 && !seen; ++attempt) {
        // A step beside the point first, so that the pointer moves even when
        // it is there already.
        mouse.MouseMove(target.ClientToScreen(at) + wxPoint(attempt % 2 ? 1 : -1, 0));
        DialogRig::Pump(20);
        mouse.MouseMove(target.ClientToScreen(at));
        DialogRig::Pump(250, [&] { return seen; });
    }
    target.Unbind(wxEVT_MOTION, watch);
    return seen;
}

class DeviceListClicks : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        window = GetParam().make();
        ShowMapped(window->Window());
        window->List().Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
            told.emplace_back(event.GetInt(), event.IsSelection());
            event.Skip();
        });
    }
    void TearDown() override {
        window.reset();
        wxTheApp->ProcessPendingEvents();
    }

    int Item(const std::string& name) {
        return window->List().FindString(wxString::FromUTF8(name), true);
    }
    // Clicks `item` with the real mouse (twice at once for a double click:
    // GTK then reports the second press both as a press and as a double
    // click) and waits until the list has told of `changes` changes.
    void Click(int item, std::size_t changes = 1, bool twice = false) {
        wxListBox& list = window->List();
        ASSERT_TRUE(PointAt(list, ItemCentre(list, item))) << "the pointer never reached the list";
        const std::size_t before = told.size();
        wxUIActionSimulator mouse;
        for (int press = 0; press < (twice ? 2 : 1); ++press) {
            mouse.MouseDown();
            mouse.MouseUp();
        }
        DialogRig::Pump(1000, [&] { return told.size() >= before + changes; });
        DialogRig::Pump(50);
    }
    void ClickOk() {
        wxWindow* ok = wxWindow::FindWindowById(DeviceDialogLook::ID_OK, &window->Window());
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(PointAt(*ok, wxPoint(ok->GetClientSize().x / 2, ok->GetClientSize().y / 2)));
        wxUIActionSimulator().MouseClick();
        DialogRig::Pump(5000, [&] { return !window->Window().IsShown(); });
    }
    std::vector<int> Sorted(std::vector<int> items) {
        std::sort(items.begin(), items.end());
        return items;
    }

    std::unique_ptr<ListWindow> window;
    // (item, selected now) of every change the list told its window of.
    std::vector<std::pair<int, bool>> told;
};

TEST_P(DeviceListClicks, APlainClickTogglesTheClickedDeviceAndKeepsTheOthers) {
    wxListBox& list = window->List();
    const int first = Item(window->first);
    const int second = Item(window->second);
    ASSERT_NE(first, wxNOT_FOUND) << window->first;
    ASSERT_NE(second, wxNOT_FOUND) << window->second;
    ASSERT_EQ(DialogRig::Selected(list), std::vector<int>{first});
    const std::vector<int> both = Sorted({first, second});

    Click(second);  // a second device joins the first
    EXPECT_EQ(DialogRig::Selected(list), both);
    Click(first);  // the first leaves, the second stays
    EXPECT_EQ(DialogRig::Selected(list), std::vector<int>{second});
    Click(first, 2, true);  // a double click toggles it twice: as it was
    EXPECT_EQ(DialogRig::Selected(list), std::vector<int>{second});
    Click(first);
    EXPECT_EQ(DialogRig::Selected(list), both);
    // Each press told the window which device it changed, and how (the
    // audio window shows its ASIO buttons by these).
    using Told = std::vector<std::pair<int, bool>>;
    EXPECT_EQ(told,
              (Told{{second, true}, {first, false}, {first, true}, {first, false}, {first, true}}));

    ClickOk();
    EXPECT_FALSE(window->Window().IsShown());
    Names inListOrder;
    for (int item : both) inListOrder.push_back(list.GetString(item).utf8_string());
    EXPECT_EQ(window->Opened(), inListOrder);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, DeviceListClicks,
    ::testing::Values(WindowCase{"GameDevices", [] { return std::make_unique<GameWindow>(); }},
                      WindowCase{"MidiDevices", [] { return std::make_unique<MidiWindow>(); }},
                      WindowCase{"AudioDevices", [] { return std::make_unique<AudioWindow>(); }}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

}  // namespace
