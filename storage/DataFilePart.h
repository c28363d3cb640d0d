#pragma once
// A part of the program with values of its own in the main data file
// ("KOV.dat"): what it writes into the record and what it takes back from
// it. Each such part (the status log, the game devices, the sample library)
// implements it and the program walks every one it has; a part the program
// runs without is not walked, and its values are kept as they were read, so
// nothing is lost on the next write.

struct MainDataRecord;

// When, during the read at start, a part takes its values.
enum class DataFileStep {
    // With the MIDI and audio devices, before the start-up kit loads.
    DevicesOpened,
    // With the engine's options, after the kit.
    OptionsRead,
    // With the main window's size and place (also when the file was refused:
    // the record then holds what the parts started with).
    WindowsPlaced,
};

class DataFilePart {
public:
    virtual ~DataFilePart() = default;
    // Puts the part's values into the record.
    virtual void Collect(MainDataRecord& record) const = 0;
    // Takes the part's values from the record at `step` (the steps it has
    // nothing for it ignores).
    virtual void Apply(const MainDataRecord& record, DataFileStep step) = 0;
};
