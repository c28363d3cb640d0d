// The menu bar: six picture buttons in a row, their menus item by item, and
// every item's command reaching its action.

#include "RecordingActions.h"

#include "dialogs/MenuPanel.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace {

// A plain face of the asked size; the program draws its own label on it.
wxBitmap LabelPicture(const wxString&, int width, int height) {
    // The picture's content is left undefined, since only its size matters to the layout.
    return wxBitmap(width, height);
}

class MenuPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // At 500 pixels wide, the frame has room for all six buttons, which take 361 pixels
        // together (43+56+70+80+61+51).
        frame = new wxFrame(nullptr, wxID_ANY, "menu bar", wxPoint(0, 0), wxSize(500, 100));
        panel = new MenuPanel(frame, actions, LabelPicture);
        // As in the main window: a row of the frame's height-keeping sizer.
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // With proportion 0 and wxEXPAND, the panel keeps its own height of 25 but spans the
        // frame's width, and the spacer takes the rest of the height.
        sizer->Add(panel, 0, wxEXPAND);
        sizer->AddStretchSpacer();
        frame->SetSizer(sizer);
        frame->Show();
        // Yielding lets the show and the layout run before any test reads positions or sizes.
        wxTheApp->Yield(true);
    }
    // Destroying the frame also destroys the panel, which is its child.
    void TearDown() override { frame->Destroy(); }

    // What choosing a menu item sends.
    void Choose(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(panel);
        // The event goes straight into the panel's handlers, so no menu is shown and no mouse is
        // needed.
        panel->ProcessWindowEvent(event);
    }

    // The actions are declared before the panel and outlive it, since the panel is given them at
    // construction and destroyed in TearDown.
    RecordingActions actions;
    wxFrame* frame = nullptr;
    MenuPanel* panel = nullptr;
};

TEST_F(MenuPanelTest, SixPictureButtonsSitSideBySideOnTheGreyBar) {
    // The name is checked exactly as the panel sets it.
    EXPECT_EQ(panel->GetName(), "manuPanel");
    EXPECT_EQ(panel->GetSize().y, 25);
    EXPECT_EQ(panel->GetBackgroundColour(), wxColour(50, 50, 50));
    struct Place {
        GButton* button;
        int id, x, width;
    };
    // Each x is the sum of the widths before it; for example, tracks sits at 99, which is 43 + 56.
    const Place places[] = {
        {panel->fileButton, 100, 0, 43},    {panel->viewButton, 200, 43, 56},
        {panel->tracksButton, 300, 99, 70}, {panel->devicesButton, 400, 169, 80},
        {panel->toolsButton, 500, 249, 61}, {panel->helpButton, 600, 310, 51},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.id);
        ASSERT_NE(p.button, nullptr);
        // Button ids run from 100 to 600 in steps of 100, and most menu items take ids from their
        // button's hundred.
        EXPECT_EQ(p.button->GetId(), p.id);
        EXPECT_EQ(p.button->GetPosition(), wxPoint(p.x, 0));
        EXPECT_EQ(p.button->GetSize(), wxSize(p.width, 25));
    }
}

struct Item {
    int id;  // wxID_SEPARATOR for a separator
    const char* label;
    bool enabled;
};

TEST_F(MenuPanelTest, EachMenuHoldsItsItemsInOrderWithIdsLabelsAndEnabling) {
    struct MenuCase {
        int button;
        std::vector<Item> items;
    };
    // Tools also holds 603 and 701 from other ranges, and File's Close carries 101, the same id as
    // New.
    const MenuCase menus[] = {
        {100,
         {{101, "New", true},
          {102, "Open", true},
          {101, "Close", true},
          {104, "Save", true},
          {105, "Save As", true},
          {106, "E&xit", true}}},
        {200,
         {{201, "Minimize to Tray", true}, {202, "Window Mode", true}, {203, "FullScreen", true}}},
        {300,
         {{301, "Add Trigger", true},
          {302, "Add Midi CC", true},
          {303, "Delete Selected Track", false},
          {wxID_SEPARATOR, "", true},
          {304, "Setup Wizard", false}}},
        {400,
         {{401, "Audio Devices", true}, {402, "Midi Devices", true}, {403, "Game Devices", true}}},
        {500,
         {{501, "Status", true},
          {502, "Midi Monitor", true},
          {503, "Piano", true},
          {603, "Sequencer (BETA)", true},
          {701, "Player (BETA)", true},
          {504, "Options", true},
          {505, "Debug", true}}},
        {600, {{601, "&Manual", true}, {wxID_SEPARATOR, "", true}, {602, "&About Korvadin", true}}},
    };
    for (const MenuCase& m : menus) {
        SCOPED_TRACE("menu of button " + std::to_string(m.button));
        wxMenu* menu = panel->MenuOfButton(m.button);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetTitle(), "");
        // The count is asserted first, so FindItemByPosition is never asked for a position past
        // the end.
        ASSERT_EQ(menu->GetMenuItemCount(), m.items.size());
        for (size_t i = 0; i < m.items.size(); ++i) {
            SCOPED_TRACE(m.items[i].label);
            const wxMenuItem* item = menu->FindItemByPosition(i);
            // Only a separator's kind is checked; its id and label are not compared.
            if (m.items[i].id == wxID_SEPARATOR) {
                EXPECT_TRUE(item->IsSeparator());
                continue;
            }
            EXPECT_EQ(item->GetId(), m.items[i].id);
            // Labels keep their & mnemonic markers, as GetItemLabel returns them.
            EXPECT_EQ(item->GetItemLabel(), m.items[i].label);
            EXPECT_EQ(item->IsEnabled(), m.items[i].enabled);
        }
    }
}

TEST_F(MenuPanelTest, EveryCommandReachesItsAction) {
    struct Command {
        int id;
        const char* action;
    };
    const Command commands[] = {
        {101, "NewKit"},
        {102, "OpenKit"},
        {104, "SaveKit"},
        {105, "SaveKit(saveAs)"},
        {106, "Exit"},
        {201, "MinimizeToTray"},
        {202, "SetWindowMode"},
        {203, "SetFullScreen"},
        {301, "AddTriggerTrack"},
        {302, "AddMidiCCTrack"},
        {303, "DeleteSelectedTrack"},
        {304, "ShowWizardDialog"},
        {401, "ShowAudioDialog"},
        {402, "ShowMidiDialog"},
        {403, "ShowJoystickDialog"},
        {501, "ShowStatusLog"},
        {502, "ShowMidiMonitor"},
        {503, "ShowPianoDialog"},
        {603, "ShowSequencerDialog"},
        {701, "ShowPlayerDialog"},
        {504, "ShowOptionsDialog"},
        {505, "ShowDebugDialog"},
        {601, "OpenManual"},
        {602, "ShowAboutDialog"},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.id);
        // Clearing before each command means the recorded call belongs to that id alone.
        actions.calls.clear();
        Choose(c.id);
        // Exactly one call rules out a command that reaches two actions.
        ASSERT_EQ(actions.calls.size(), 1u);
        EXPECT_EQ(actions.calls[0], c.action);
    }
}

TEST_F(MenuPanelTest, DeleteSelectedTrackFollowsTheStripsFocusAndTheWizardStaysOff) {
    wxMenu* tracks = panel->MenuOfButton(300);
    // Delete is switched on and off through the panel, while the wizard item stays disabled
    // through both changes.
    panel->EnableDeleteTrack(true);
    EXPECT_TRUE(tracks->IsEnabled(303));
    panel->EnableDeleteTrack(false);
    EXPECT_FALSE(tracks->IsEnabled(303));
    EXPECT_FALSE(tracks->IsEnabled(304));
}

// A click on a button opens its menu under it; Escape closes it again and
// runs nothing.
TEST_F(MenuPanelTest, ClickingAButtonOpensItsMenuAndEscapeClosesIt) {
    bool opened = false;
    // The handler is bound on both the frame and the panel, so the result does not depend on which
    // one receives the open event; Skip lets other handlers still run.
    frame->Bind(wxEVT_MENU_OPEN, [&opened](wxMenuEvent& event) {
        opened = true;
        event.Skip();
    });
    panel->Bind(wxEVT_MENU_OPEN, [&opened](wxMenuEvent& event) {
        opened = true;
        event.Skip();
    });
    wxTimer closer;
    // The timer fires inside the menu's own event loop and sends Escape, which dismisses the menu
    // without a choice.
    closer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        wxUIActionSimulator sim;
        sim.Char(WXK_ESCAPE);
    });
    closer.Start(300, wxTIMER_ONE_SHOT);
    // A button event built by hand stands in for a mouse click on the View button.
    GButtonEvent click(wxEVT_GBUTTON, MenuPanel::VIEW_BUTTON);
    click.SetEventObject(panel->viewButton);
    panel->viewButton->ProcessWindowEvent(click);  // returns when the menu closes
    EXPECT_TRUE(opened);
    // Escape made no choice, so no action was recorded.
    EXPECT_TRUE(actions.calls.empty());
}

}  // namespace
