#pragma once

#include "app/InputSignalFilter.h"
#include "app/Builders.h"
#include "playback/gui/PlaybackSet.h"
#include "widgets/GuiClock.h"

#include <memory>

#include <wx/app.h>
#include <wx/string.h>

class MainFrame;
class wxSplashScreen;

// The application object: stores the program version, registers the image
// handlers, builds the main frame (and with it the whole program), shows the
// splash screen when due, and turns every key press, key release and wheel
// notch of every window into a signal for the engine.
class MyApp : public wxApp {
public:
    // How long the splash screen stays up.
    static constexpr int SPLASH_MS = 2500;

    MyApp();

    bool OnInit() override;
    int OnExit() override;
    void OnFatalException() override;
    int FilterEvent(wxEvent& event) override;

    // Reads whether to show the splash screen from "KOV.dat" in the working folder.
    void ReadSplashScreenFlag();

    // Where key and wheel signals go; the engine unless a test redirects
    // them (an empty sender gives them back to the engine).
    void SetSignalSender(InputSignalFilter::Sender sender);

    // What the main frame builds the program from; tests add to it.
    virtual Composition MakeComposition();

    // The one GUI clock; it lives as long as the application object.
    GuiClock& Clock() { return *clock; }

    // The main window; null again once it is destroyed.
    MainFrame* mainFrame = nullptr;
    wxString version;
    unsigned char showSplash = 0;
    InputSignalFilter signalFilter;
    wxSplashScreen* splashScreen = nullptr;

private:
    // What lives as long as the application (CompositionRoot.cpp).
    void BuildAppParts();
    void FreeAppParts();
    // Runs the main window's shutdown now unless it has run.
    void DeleteMainFrame();
    void OnMainFrameDestroyed(wxWindowDestroyEvent& event);
    static void OnTerminateSignal(int signal);
    static void CloseMainWindow();

    std::unique_ptr<GuiClock> clock;
    // The global playback timer and the engine's playback taps.
    std::unique_ptr<PlaybackSet> playback;
};

// The running application object, typed (MyApp.cpp).
wxDECLARE_APP(MyApp);
