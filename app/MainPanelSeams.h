#pragma once

#include <functional>
#include <memory>

class MainPanel;
class wxWindow;

// How the main panel builds the windows and objects that other folders of the
// program provide (menus, track panel and strips, scroll bar, log windows,
// dialogs, sample bank, media, game devices, network client, tray icon).
// Each provider fills its entry once at program start (InstallProviders);
// an empty entry means the program runs without that object, and the sizer
// rows get plain placeholders of the right height. The scroll bar is the
// panel's own.
//
// Windows are owned by their parent window and destroyed in the panel's
// shutdown order; other objects are held as shared_ptr<void> (the provider's
// deleter runs when the panel lets them go).
struct MainPanelSeams {
    using WindowFactory = std::function<wxWindow*(MainPanel&)>;
    using ObjectFactory = std::function<std::shared_ptr<void>(MainPanel&)>;

    // The upper two rows of the panel's sizer.
    WindowFactory menuPanel;  // window name "manuPanel", 25 pixels high
    // Window name "trackPanel"; it derives from TrackScrollOffset, which the
    // scroll bar keeps up to date.
    WindowFactory trackPanel;

    // Created at start-up, in this order, after the two device layers.
    ObjectFactory samplePlayer;
    ObjectFactory kvmDocument;
    ObjectFactory sampleLibrary;
    WindowFactory joystick;      // the game-device window (hidden)
    WindowFactory statusDialog;  // hidden
    WindowFactory midiMonitor;   // hidden
    ObjectFactory systemReport;

    // After the engine is ready.
    WindowFactory client;
    ObjectFactory netTimer;
    std::function<void(MainPanel&)> offerUpdate;  // the waiting update archive
    ObjectFactory trayIcon;

    // Live mode: every settings window is built at start.
    std::function<void(MainPanel&)> preloadSettingsWindows;

    // Stops the game devices' polling and the sample bank's output before the
    // device layers go (shutdown).
    std::function<void(MainPanel&)> stopOtherInputs;

    // Dialogs, each created on first use and then only shown.
    WindowFactory audioDialog, midiDialog, joystickDialog, optionsDialog, wizardDialog, aboutDialog,
        debugDialog, pianoDialog, sequencerDialog, playerDialog;
};

// The one set of providers the main panel uses.
MainPanelSeams& Seams();
