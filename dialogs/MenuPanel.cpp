/*
 * Builds the menu bar as a grey panel of six picture buttons, each popping up its own wxMenu
 * beneath it. A button and its menu are linked by the button id, through MenuOfButton and PlaceOf.
 * A chosen item comes back as a wxEVT_MENU, and RunCommand turns its id into one MenuActions call
 * on the main panel. The menus are made once, kept for the panel's life and deleted with it;
 * afterwards only Delete Selected Track changes state, through EnableDeleteTrack.
 */
#include "dialogs/MenuPanel.h"

#include "dialogs/MenuActions.h"
#include "widgets/PopupMenuScope.h"

#include <wx/dcbuffer.h>

namespace {

const wxColour MENU_BAR_GREY(50, 50, 50);

// Where a button sits and how wide its picture is. Each x is the sum of the widths before it, so
// File spans 0 to 43, View 43 to 99, and Help ends at 361.
struct ButtonPlace {
    const char* label;
    int id;
    int x;
    int width;
};
// Side by side at the top; each menu opens under its own button.
const ButtonPlace BUTTONS[] = {
    {"File", MenuPanel::FILE_BUTTON, 0, 43},      {"View", MenuPanel::VIEW_BUTTON, 43, 56},
    {"Tracks", MenuPanel::TRACKS_BUTTON, 99, 70}, {"Devices", MenuPanel::DEVICES_BUTTON, 169, 80},
    {"Tools", MenuPanel::TOOLS_BUTTON, 249, 61},  {"Help", MenuPanel::HELP_BUTTON, 310, 51},
};

// The picture is drawn at the place's width and at the bar's full HEIGHT, and the button stands on
// the top edge.
GButton* MakeButton(wxWindow* parent, const ButtonPlace& place,
                    const MenuPanel::ButtonPicture& picture) {
    return new GButton(parent, place.id, wxPoint(place.x, 0),
                       picture(place.label, place.width, MenuPanel::HEIGHT));
}

const ButtonPlace& PlaceOf(int buttonId) {
    for (const ButtonPlace& place : BUTTONS)
        if (place.id == buttonId) return place;
    // An id that is not in BUTTONS falls back to File's place at x 0. OnButton only gets here
    // after MenuOfButton has found a menu for the id.
    return BUTTONS[0];
}

}  // namespace

MenuPanel::MenuPanel(wxWindow* parent, MenuActions& actions, const ButtonPicture& picture,
                     wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                     const wxString& name)
    : wxPanel(parent, id, position, size, style, name), mainPanel(actions) {
    // With wxBG_STYLE_PAINT nothing erases the background before painting, so OnPaint must cover
    // the whole panel. The buffered DC there relies on this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(MENU_BAR_GREY);
    SetMinSize(wxSize(-1, HEIGHT));
    // BUTTONS is in the order File, View, Tracks, Devices, Tools, Help, so these indexes match the
    // fields they fill.
    fileButton = MakeButton(this, BUTTONS[0], picture);
    viewButton = MakeButton(this, BUTTONS[1], picture);
    tracksButton = MakeButton(this, BUTTONS[2], picture);
    devicesButton = MakeButton(this, BUTTONS[3], picture);
    toolsButton = MakeButton(this, BUTTONS[4], picture);
    helpButton = MakeButton(this, BUTTONS[5], picture);
    BuildMenus();

    Bind(wxEVT_PAINT, &MenuPanel::OnPaint, this);
    Bind(wxEVT_GBUTTON, &MenuPanel::OnButton, this);
    Bind(wxEVT_MENU, &MenuPanel::OnMenu, this);
}

MenuPanel::~MenuPanel() {
    // The menus belong to no menu bar, and PopupMenu does not take ownership of them, so the panel
    // deletes all six itself.
    for (wxMenu* menu : {fileMenu, viewMenu, tracksMenu, devicesMenu, toolsMenu, helpMenu})
        delete menu;
}

void MenuPanel::BuildMenus() {
    fileMenu = new wxMenu;
    fileMenu->Append(ID_NEW, "New");
    fileMenu->Append(ID_OPEN, "Open");
    fileMenu->Append(ID_NEW, "Close");
    fileMenu->Append(ID_SAVE, "Save");
    fileMenu->Append(ID_SAVE_AS, "Save As");
    fileMenu->Append(ID_EXIT, "E&xit");

    viewMenu = new wxMenu;
    viewMenu->Append(ID_MINIMIZE_TO_TRAY, "Minimize to Tray");
    viewMenu->Append(ID_WINDOW_MODE, "Window Mode");
    viewMenu->Append(ID_FULL_SCREEN, "FullScreen");

    tracksMenu = new wxMenu;
    tracksMenu->Append(ID_ADD_TRIGGER, "Add Trigger");
    tracksMenu->Append(ID_ADD_MIDI_CC, "Add Midi CC");
    tracksMenu->Append(ID_DELETE_TRACK, "Delete Selected Track");
    tracksMenu->AppendSeparator();
    tracksMenu->Append(ID_SETUP_WIZARD, "Setup Wizard");
    // Nothing enables the wizard from here.
    tracksMenu->Enable(ID_DELETE_TRACK, false);
    tracksMenu->Enable(ID_SETUP_WIZARD, false);

    devicesMenu = new wxMenu;
    devicesMenu->Append(ID_AUDIO_DEVICES, "Audio Devices");
    devicesMenu->Append(ID_MIDI_DEVICES, "Midi Devices");
    devicesMenu->Append(ID_GAME_DEVICES, "Game Devices");

    toolsMenu = new wxMenu;
    toolsMenu->Append(ID_STATUS, "Status");
    toolsMenu->Append(ID_MIDI_MONITOR, "Midi Monitor");
    toolsMenu->Append(ID_PIANO, "Piano");
    toolsMenu->Append(ID_SEQUENCER, "Sequencer (BETA)");
    toolsMenu->Append(ID_PLAYER, "Player (BETA)");
    toolsMenu->Append(ID_OPTIONS, "Options");
    toolsMenu->Append(ID_DEBUG, "Debug");

    helpMenu = new wxMenu;
    helpMenu->Append(ID_MANUAL, "&Manual");
    helpMenu->AppendSeparator();
    helpMenu->Append(ID_ABOUT, "&About Korvadin");
}

// Changes the kept menu, so the item shows its new state the next time the Tracks button opens it.
void MenuPanel::EnableDeleteTrack(bool enable) {
    tracksMenu->Enable(ID_DELETE_TRACK, enable);
}

wxMenu* MenuPanel::MenuOfButton(int buttonId) const {
    switch (buttonId) {
        case FILE_BUTTON:
            return fileMenu;
        case VIEW_BUTTON:
            return viewMenu;
        case TRACKS_BUTTON:
            return tracksMenu;
        case DEVICES_BUTTON:
            return devicesMenu;
        case TOOLS_BUTTON:
            return toolsMenu;
        case HELP_BUTTON:
            return helpMenu;
        default:
            return nullptr;
    }
}

void MenuPanel::OnButton(GButtonEvent& event) {
    wxMenu* menu = MenuOfButton(event.GetId());
    if (!menu) return;
    // The selected track strip stays selected while the menu is open, so
    // that "Delete Selected Track" can be chosen.
    PopupMenuScope open;
    // The menu opens at the button's left edge, just below the bar: Devices, at x 169, pops up at
    // (169, 25). PopupMenu returns only once the menu is dismissed, so the scope covers the whole
    // time the menu is open.
    PopupMenu(menu, wxPoint(PlaceOf(event.GetId()).x, HEIGHT));
}

// Bound without an id, so every item of every popup arrives here.
void MenuPanel::OnMenu(wxCommandEvent& event) {
    RunCommand(event.GetId());
}

void MenuPanel::RunCommand(int commandId) {
    MenuActions& panel = mainPanel;
    switch (commandId) {
        case ID_NEW:
            panel.NewKit();
            break;
        case ID_OPEN:
            panel.OpenKit();
            break;
        case ID_SAVE:
            // false for Save and true for Save As; both go to SaveKit.
            panel.SaveKit(false);
            break;
        case ID_SAVE_AS:
            panel.SaveKit(true);
            break;
        case ID_EXIT:
            panel.Exit();
            break;
        case ID_MINIMIZE_TO_TRAY:
            panel.MinimizeToTray();
            break;
        case ID_WINDOW_MODE:
            panel.SetWindowMode();
            break;
        case ID_FULL_SCREEN:
            panel.SetFullScreen();
            break;
        case ID_ADD_TRIGGER:
            panel.AddTriggerTrack();
            break;
        case ID_ADD_MIDI_CC:
            panel.AddMidiCCTrack();
            break;
        case ID_DELETE_TRACK:
            panel.DeleteSelectedTrack();
            break;
        case ID_SETUP_WIZARD:
            panel.ShowWizardDialog();
            break;
        case ID_AUDIO_DEVICES:
            panel.ShowAudioDialog();
            break;
        case ID_MIDI_DEVICES:
            panel.ShowMidiDialog();
            break;
        case ID_GAME_DEVICES:
            panel.ShowJoystickDialog();
            break;
        case ID_STATUS:
            panel.ShowStatusLog();
            break;
        case ID_MIDI_MONITOR:
            panel.ShowMidiMonitor();
            break;
        case ID_PIANO:
            panel.ShowPianoDialog();
            break;
        case ID_SEQUENCER:
            panel.ShowSequencerDialog();
            break;
        case ID_PLAYER:
            panel.ShowPlayerDialog();
            break;
        case ID_OPTIONS:
            panel.ShowOptionsDialog();
            break;
        case ID_DEBUG:
            panel.ShowDebugDialog();
            break;
        case ID_MANUAL:
            panel.OpenManual();
            break;
        case ID_ABOUT:
            panel.ShowAboutDialog();
            break;
        // An id with no case, such as a button id, does nothing.
        default:
            break;
    }
}

// Fills the panel with the bar's grey. The buttons are child windows and draw themselves.
void MenuPanel::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(MENU_BAR_GREY));
    dc.Clear();
}
