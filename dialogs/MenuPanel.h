#pragma once
// The strip of six picture buttons across the top of the main window; each
// pops up its menu below it, and every menu item runs its command.

#include <functional>
#include <wx/bitmap.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include "widgets/GButton.h"

class MenuActions;

class MenuPanel : public wxPanel {
public:
    static constexpr int HEIGHT = 25;

    // Button ids.
    enum {
        FILE_BUTTON = 100,
        VIEW_BUTTON = 200,
        TRACKS_BUTTON = 300,
        DEVICES_BUTTON = 400,
        TOOLS_BUTTON = 500,
        HELP_BUTTON = 600
    };
    // Command ids. "Close" shares "New"'s id and so its command.
    enum {
        ID_NEW = 101,
        ID_OPEN = 102,
        ID_SAVE = 104,
        ID_SAVE_AS = 105,
        ID_EXIT = 106,
        ID_MINIMIZE_TO_TRAY = 201,
        ID_WINDOW_MODE = 202,
        ID_FULL_SCREEN = 203,
        ID_ADD_TRIGGER = 301,
        ID_ADD_MIDI_CC = 302,
        ID_DELETE_TRACK = 303,
        ID_SETUP_WIZARD = 304,
        ID_AUDIO_DEVICES = 401,
        ID_MIDI_DEVICES = 402,
        ID_GAME_DEVICES = 403,
        ID_STATUS = 501,
        ID_MIDI_MONITOR = 502,
        ID_PIANO = 503,
        ID_OPTIONS = 504,
        ID_DEBUG = 505,
        ID_SEQUENCER = 603,
        ID_PLAYER = 701,
        ID_MANUAL = 601,
        ID_ABOUT = 602
    };

    // Draws a button's picture: its label on a face of the given size.
    using ButtonPicture = std::function<wxBitmap(const wxString& label, int width, int height)>;

    MenuPanel(wxWindow* parent, MenuActions& actions, const ButtonPicture& picture,
              wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
              const wxSize& size = wxSize(-1, HEIGHT), long style = wxNO_BORDER,
              const wxString& name = "manuPanel");
    ~MenuPanel() override;

    // "Delete Selected Track" is offered only while a track strip has the
    // keyboard focus; the strips switch it.
    void EnableDeleteTrack(bool enable);

    // Runs the command of a menu item, as choosing it does.
    void RunCommand(int commandId);

    // The menu that the button of this id pops up.
    wxMenu* MenuOfButton(int buttonId) const;

    MenuActions& mainPanel;
    GButton *fileButton, *viewButton, *tracksButton, *devicesButton, *toolsButton, *helpButton;
    wxMenu *fileMenu, *viewMenu, *tracksMenu, *devicesMenu, *toolsMenu, *helpMenu;

private:
    void BuildMenus();
    void OnButton(GButtonEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
};
