#pragma once
// Shared by the update client's window tests: the event loop pump, the
// settings that point the client at a test server, and screenshots.

#include <functional>
#include <string>

#include "net/NetPictures.h"
#include "net/NetSettings.h"

class wxWindow;

namespace NetGuiTest {

// Runs the event loop for up to `ms` milliseconds, or until `done` is true.
// Returns whether `done` became true (always false without `done`).
bool Pump(int ms, const std::function<bool()>& done = nullptr);

// Settings for a server on this machine at `port`, checked with `publicKey`;
// the test's working folder stands for the program's folder.
NetSettings LocalSettings(int port, const std::string& publicKey = "");

// Sets `gone` once `window` is destroyed.
void NoteDestruction(wxWindow& window, bool& gone);

// Plain stand-ins for the pictures the program hands the windows.
DialogPictures Pictures();

// Saves what the screen shows of `window` as a PNG under the build folder;
// returns the file's path.
std::string Screenshot(const wxWindow& window, const std::string& name);

}  // namespace NetGuiTest
