#pragma once
// What the main data file reaches in parts of the program that other
// folders build: the status log's window state, the game devices and the
// samples folder. An empty
// entry means the program runs without that part: its values in the data
// file are kept as they were read, so nothing is lost on the next write.

#include <functional>
#include <string>

class MainPanel;
struct MainDataRecord;

struct ShellSeams {
    // The status log: its size, position, shown state and "Log To File"
    // switch go into the record (collect) and come back from it (apply, in
    // the window-state step of the start).
    std::function<void(MainPanel&, MainDataRecord&)> collectStatusLog;
    std::function<void(MainPanel&, const MainDataRecord&)> applyStatusLog;

    // Game devices: the opened names, the polling period and the upper axis
    // limits. `collectGameDevices` fills the limits only from an opened
    // device; with none open it leaves the limits that were read.
    std::function<void(MainPanel&, MainDataRecord&)> collectGameDevices;
    std::function<void(MainPanel&, const MainDataRecord&)> openGameDevices;
    std::function<void(MainPanel&, const MainDataRecord&)> applyGameDeviceSettings;

    // The samples folder.
    std::function<void(MainPanel&, MainDataRecord&)> collectSamplesFolder;
    std::function<void(MainPanel&, const std::string& folder)> setSamplesFolder;
};

// The one set of these the program uses.
ShellSeams& ShellHooks();
