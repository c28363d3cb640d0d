#include "app/MyApp.h"

#include "app/AppPictures.h"
#include "app/CrashReport.h"
#include "app/MainFrame.h"
#include "app/SplashFlag.h"
#include "engine/Process.h"
#include "widgets/ModalService.h"
#include "widgets/ShownInPlace.h"

#include <csignal>
#include <wx/image.h>
#include <wx/splash.h>

namespace {
const char* const DATA_FILE = "KOV.dat";

void SendToEngine(int signalType, const std::string& deviceName, int deviceIndex,
                  std::vector<unsigned char>& message) {
    Process::Send(signalType, deviceName, deviceIndex, message);
}
}  // namespace

// wxGetApp() hands the running application object over typed. main.cpp and
// the test programs, which derive their own, set it up themselves.
wxIMPLEMENT_APP_NO_MAIN(MyApp);

MyApp::MyApp() : signalFilter(SendToEngine) {
    // A crash leaves a report for the next start instead of opening windows
    // on the crashed thread.
    CrashReport::Install(CrashReport::FILE_NAME);
}

bool MyApp::OnInit() {
    version = "0.521";
    wxInitAllImageHandlers();
    if (!wxApp::OnInit()) return false;
    BuildAppParts();
    // A termination request (the session ends, a service stops us) closes the
    // main window like its close box, so the devices stop in order.
    SetSignalHandler(SIGTERM, &MyApp::OnTerminateSignal);
    ReadSplashScreenFlag();

    mainFrame = new MainFrame(nullptr, "Korvadin", version, MakeComposition());
    mainFrame->Bind(wxEVT_DESTROY, &MyApp::OnMainFrameDestroyed, this);
    // A termination request that came while the window was being built.
    if (ModalService::Ending()) CallAfter(&MyApp::CloseMainWindow);
    SetTopWindow(mainFrame);
    if (mainFrame->placedFromFile)
        ShowInPlace(*mainFrame);
    else
        mainFrame->Show();
    mainFrame->Refresh();
    signalFilter.Clear();

    if (showSplash) {
        splashScreen = new wxSplashScreen(AppPictures::Splash(version),
                                          wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, SPLASH_MS,
                                          nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxSIMPLE_BORDER | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP);
    }

    CrashReport::OfferPending(CrashReport::FILE_NAME, mainFrame->program.get());
    return true;
}

int MyApp::OnExit() {
    // One shutdown whatever way out was taken: the main window's (the panel
    // frees what it built, devices first) before the application's own
    // parts, which the panel uses to its end. The event loop can end while
    // the main window is still there, destroyed but not yet deleted or
    // never closed at all.
    DeleteMainFrame();
    FreeAppParts();
    return 0;
}

void MyApp::DeleteMainFrame() {
    if (!mainFrame) return;
    // A destroyed window waits among the objects deleted when idle; a live
    // one joins them.
    if (!IsScheduledForDestruction(mainFrame)) mainFrame->Destroy();
    DeletePendingObjects();
}

Composition MyApp::MakeComposition() {
    return ProgramComposition(*clock, playback.get());
}

void MyApp::OnFatalException() {
    // Only reached if the window system's own crash handling is switched on;
    // window code on a crashed thread is never safe, so just keep the report.
    CrashReport::Write(0);
}

int MyApp::FilterEvent(wxEvent& event) {
    signalFilter.Filter(event);
    return Event_Skip;
}

void MyApp::ReadSplashScreenFlag() {
    showSplash = ::ReadSplashScreenFlag(DATA_FILE, version.ToStdString());
}

void MyApp::SetSignalSender(InputSignalFilter::Sender sender) {
    signalFilter = sender ? InputSignalFilter(std::move(sender)) : InputSignalFilter(SendToEngine);
}

void MyApp::OnMainFrameDestroyed(wxWindowDestroyEvent& event) {
    // The application outlives its main window (the splash may still be up,
    // a crash report may still be written): never leave a pointer to a
    // window that is gone.
    if (event.GetEventObject() == mainFrame) mainFrame = nullptr;
    event.Skip();
}

void MyApp::OnTerminateSignal(int) {
    // Runs from the event loop, not in the signal's context; maybe from a
    // box's loop, even one opened while the main window is being built. The
    // boxes end first (answered as Cancel or No); the main window closes once
    // their callers have had the answer.
    ModalService::EndOpenBoxes();
    ModalService::WhenNoBoxOpen(&MyApp::CloseMainWindow);
}

void MyApp::CloseMainWindow() {
    // A window still being built closes as soon as it is there (OnInit).
    MyApp& app = wxGetApp();
    if (app.mainFrame) app.mainFrame->Close(true);
}
