#pragma once
// Starts the updater the program carries: written out beside the program,
// whatever folder the program was started from, and handed the program's
// process id; it closes the program and installs the checked archive.

#include <string>

class wxWindow;

// `programFolder` is the program's own folder. An old updater that cannot be
// removed is reported in a message box over `parent`. Returns whether an
// updater was started.
bool StartCarriedUpdater(const std::string& programFolder, wxWindow* parent);
