#pragma once
// A shown window with a track panel on a live track store that the engine
// works on, as the main panel builds them: meter levels travel from
// Process::Send through the engine's outlet and the engine window's tick to
// the strips. Questions are answered by the test, context menus by a chooser
// that notes what the menu offered.

#include "app/EngineWindow.h"
#include "app/GuiEngineOutlet.h"
#include "engine/ExecutableFolder.h"
#include "engine/HiResTimer.h"
#include "engine/Process.h"
#include "engine/TrackStore.h"
#include "tests/support/TempFolder.h"
#include "TrackPictures.h"
#include "TrackPanelInWindow.h"
#include "TracksTestLoop.h"
#include "tracks/ContextMenu.h"
#include "tracks/MidiCC.h"
#include "tracks/TrackPanel.h"
#include "tracks/TrackSettingsDialog.h"
#include "tracks/Trigger.h"
#include "widgets/GuiClock.h"
#include "widgets/ModalMessages.h"
#include "widgets/ModalService.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>

namespace TracksTest {

// What a context menu offered when it popped up.
struct MenuItemSeen {
    int id;
    std::string label;
    bool enabled;
};

class TrackPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Override pictures and kit files land in a folder of the test's own.
        startFolder = wxGetCwd();
        workFolder = ownFolder.Path();
        wxSetWorkingDirectory(workFolder);

        WriteTrackPictures();

        HiResTimer::SetTimeSource(&EngineClock::source);
        EngineClock::milliseconds = 0;

        frame = new wxFrame(nullptr, wxID_ANY, "tracks", wxPoint(0, 0), wxSize(900, 540));
        mainPanel = new wxPanel(frame, wxID_ANY);
        TrackPanelHooks hooks;
        hooks.enableMainMenuDelete = [this](bool enabled) { mainMenuDelete = enabled; };
        const auto settingsWindow = [this](TrackStrip& strip) -> TrackSettingsDialog* {
            ++settingsWindowsBuilt;
            if (whileBuildingSettings) whileBuildingSettings();
            return new TrackSettingsDialog(&strip, wxID_ANY,
                                           TrackStrip::SettingsTitle(strip.trackNumber));
        };
        hooks.makeMidiCCDialog = [settingsWindow](MidiCC& strip) { return settingsWindow(strip); };
        hooks.makeTriggerDialog = [settingsWindow](Trigger& strip) { return settingsWindow(strip); };
        hooks.updateScrollBar = [this] { ++scrollBarUpdates; };
        trackPanel = FillWithTrackPanel(mainPanel, hooks);

        store = std::make_unique<TrackStore>();
        store->SetOptionDefaults();
        // The store's boxes belong to the main panel, as in the program.
        mainPanelMessages = ModalMessages(mainPanel);
        store->SetMessages(&mainPanelMessages);
        trackPanel->SetTrackStore(store.get());
        outlet = std::make_unique<GuiEngineOutlet>(store.get(), engineMessages);
        engineWindow = new EngineWindow(frame, outlet.get());
        Process::SetTrackStore(store.get());
        Process::SetOutlet(outlet.get());
        Process::ready = true;
        EngineClock::milliseconds = 1000;  // later than every default mask

        ContextMenu::SetChooser([this](wxWindow& owner, wxMenu& menu) {
            menuOwner = &owner;
            menuSeen.clear();
            for (const wxMenuItem* item : menu.GetMenuItems())
                if (!item->IsSeparator())
                    menuSeen.push_back(
                        {item->GetId(), item->GetItemLabelText().ToStdString(), item->IsEnabled()});
            const int chosen = nextChoice;
            nextChoice = wxID_NONE;
            return chosen;
        });

        frame->Show();
        frame->Raise();
        Pump(10000, [this] { return frame->IsShownOnScreen(); });
    }

    void TearDown() override {
        ContextMenu::SetChooser({});
        Process::ready = false;
        store->DeleteAllTracks();
        Process::SetOutlet(nullptr);
        Process::SetTrackStore(nullptr);
        engineWindow->Stop();
        if (trackPanel) trackPanel->SetTrackStore(nullptr);
        frame->Destroy();
        Pump(50);
        outlet.reset();
        store.reset();
        HiResTimer::SetTimeSource(nullptr);
        wxSetWorkingDirectory(startFolder);
    }

    // A command of a context menu as a person picks it with the mouse: the
    // right button goes down and up over `window` and the item is chosen.
    void ChooseFromMenu(wxWindow* window, int item, wxPoint at = wxPoint(40, 300)) {
        nextChoice = item;
        Click(window, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, at);
        Pump(30);
    }

    // A left click, as the strips and the panel receive it.
    void LeftClick(wxWindow* window, wxPoint at = wxPoint(40, 300)) {
        Click(window, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, at);
        Pump(60);
    }

    static void Click(wxWindow* window, wxEventType down, wxEventType up, wxPoint at) {
        for (const wxEventType type : {down, up}) {
            wxMouseEvent click(type);
            click.SetPosition(at);
            click.SetEventObject(window);
            window->GetEventHandler()->ProcessEvent(click);
        }
    }

    const MenuItemSeen* Seen(int id) const {
        for (const MenuItemSeen& item : menuSeen)
            if (item.id == id) return &item;
        return nullptr;
    }

    TrackStrip* Strip(int track) const { return trackPanel->StripOf(track); }

    // The strips that are children of the track panel, left to right.
    std::vector<TrackStrip*> StripsShown() const {
        std::vector<TrackStrip*> strips;
        for (wxWindow* child : trackPanel->GetChildren())
            if (auto* strip = dynamic_cast<TrackStrip*>(child)) strips.push_back(strip);
        std::sort(strips.begin(), strips.end(), [](TrackStrip* a, TrackStrip* b) {
            return a->GetPosition().x < b->GetPosition().x;
        });
        return strips;
    }

    // Answers every question with `answer` and every message with OK.
    ModalAnswer Answer(const ModalRequest& request, int answer) {
        requests.push_back(request);
        ModalAnswer reply;
        reply.code = request.style & wxYES_NO ? answer : wxOK;
        return reply;
    }

    wxString startFolder;
    const TempFolder ownFolder{"tracks"};
    wxString workFolder;
    wxFrame* frame = nullptr;
    wxPanel* mainPanel = nullptr;
    TrackPanel* trackPanel = nullptr;
    ModalMessages mainPanelMessages;
    ModalMessages engineMessages;
    std::unique_ptr<TrackStore> store;
    std::unique_ptr<GuiEngineOutlet> outlet;
    EngineWindow* engineWindow = nullptr;
    bool mainMenuDelete = false;
    int settingsWindowsBuilt = 0;
    // Runs as each settings window is built (what is on the screen then).
    std::function<void()> whileBuildingSettings;
    int scrollBarUpdates = 0;
    int nextChoice = wxID_NONE;
    wxWindow* menuOwner = nullptr;
    std::vector<MenuItemSeen> menuSeen;
    std::vector<ModalRequest> requests;
};

}  // namespace TracksTest
