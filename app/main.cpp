#include "app/MyApp.h"

// The program's start: its own application object runs the event loop (the
// object is made known to wxGetApp() in MyApp.cpp, where the test programs,
// which set up their own MyApp, find it too).
int main(int argc, char** argv) {
    wxDISABLE_DEBUG_SUPPORT();
    wxApp::SetInstance(new MyApp);
    return wxEntry(argc, argv);
}
