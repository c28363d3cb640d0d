#pragma once
// "KOV.dat", the program-wide settings: start-up options, window geometry,
// audio, MIDI and game-device selections, the start-up kit, the engine
// options, the game-device settings and the samples folder. A little-endian
// image written field by field; texts are file strings (int32 byte count,
// then the bytes) and name lists an int32 count followed by that many texts.
//
// Texts are kept as the stored bytes, so a file read and written again is
// the same file byte for byte.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Every value of the data file, in file order.
struct MainDataRecord {
    uint8_t splashScreen = 1;
    uint8_t maximized = 0;
    int32_t frameWidth = 800, frameHeight = 580;
    int32_t frameX = 0, frameY = 0;
    int32_t statusWidth = 0, statusHeight = 0;
    int32_t statusX = 0, statusY = 0;
    uint8_t statusShown = 0;
    uint8_t toolTips = 1;
    int32_t inputSampleRate = 0;
    int32_t outputSampleRate = 0;
    int32_t audioBuffer = 0;
    std::string inputApi, outputApi;
    std::vector<std::string> audioInputs, audioOutputs;
    std::vector<std::string> midiInputs, midiOutputs;
    std::vector<std::string> gameDevices;
    uint8_t liveMode = 0;
    std::string startupFolder, startupFile;
    uint8_t meters = 1;
    int32_t mouseSensitivity = 10;
    uint8_t midiThru = 0;
    // Entry 0 is not a channel; 1 to 16 are the switches of MIDI channels
    // 1 to 16. The file holds entries 0 to 15 only.
    std::array<uint8_t, 17> midiInputChannels{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    uint8_t showVersionNotes = 1;
    uint8_t logToFile = 0;
    int32_t retriggerSafty = 5;
    int32_t retriggerThreshold = 150;
    int32_t flamAdjustment = 5;
    int32_t rollAdjustment = 15;
    int32_t joystickPollSpeed = 10;
    // Upper axis limits X, Y, Z, R, U, V.
    std::array<int32_t, 6> joyMax{0, 0, 0, 0, 0, 0};
    std::string samplesFolder;

    bool operator==(const MainDataRecord& other) const;
};

// What reading found.
enum class MainDataStatus {
    Missing,        // no file: defaults, no message
    Unreadable,     // exists but cannot be opened: defaults, no message here
    Blank,          // empty file
    OutOfDate,      // header of a version outside the accepted range
    IncorrectSize,  // trailer missing or unlike the header; what was read stays
    Read,           // every field read
};

struct MainDataReadResult {
    MainDataStatus status = MainDataStatus::Missing;
    // The stored header without "KOV " (empty when none was read).
    std::string fileVersion;
    // The file was written by a version after the running one: it must be
    // kept before this version writes its own.
    bool newerVersion = false;
    // Fields read before the read stopped (header = 1, trailer = 36).
    int fieldsRead = 0;
};

// The messages the program shows for each reading result (empty: none).
const char* MainDataMessage(MainDataStatus status);

// Reads the data file at `path` into `record`. `record` holds the values in
// force before the read: a field the file does not deliver keeps its value
// (texts and name lists read as empty), a stored value out of its range
// keeps the value in force. MIDI channel 16 is always left on: the file has
// no place for it.
MainDataReadResult ReadMainDataFile(const std::string& path, const std::string& version,
                                    MainDataRecord& record);
// The same, on the bytes of a file.
MainDataReadResult ReadMainDataBytes(const std::vector<uint8_t>& bytes, const std::string& version,
                                     MainDataRecord& record);

// Headers are checked with CheckFileVersion (KitVersion.h) over the whole
// stored text: a stored NUL does not end it.

// The header and splash option only, as the application reads them before
// any window exists: 1 unless the file's header is exactly this version's.
uint8_t ReadSplashOption(const std::string& path, const std::string& version);

// The file image of `record` as `version` writes it.
std::vector<uint8_t> MainDataBytes(const MainDataRecord& record, const std::string& version);

// Writes the data file in one atomic save, so a failed write never leaves
// half a file. False with `error` set when
// the file could not be written.
bool WriteMainDataFile(const std::string& path, const MainDataRecord& record,
                       const std::string& version, std::string* error);

// Copies the file to `path` + ".bak" (replacing an older copy).
bool KeepCopyOfDataFile(const std::string& path, std::string* error);
