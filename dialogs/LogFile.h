#pragma once
// A text file that a log window appends its lines to while "Log To File" is
// on. Each line opens the file for appending (created when missing), writes
// the line and its line feed in one write, and closes it again, so an
// existing file is never truncated and a line is on disk as soon as it is
// shown. A line is whole in the file or not there at all: one that cannot be
// written to its end (a disk that fills up) is taken out again. A file that
// cannot be opened or written switches logging off and says why once; later
// lines are not tried until logging is switched on again.

#include <string>

class LogFile {
public:
    enum class Result { Off, Written, Failed };

    explicit LogFile(std::string fileName) : name(std::move(fileName)) {}

    bool IsOn() const { return on; }
    void SetOn(bool logging) { on = logging; }

    // Appends `line` followed by "\n" while logging is on.
    Result Append(const std::string& line);

    // After Result::Failed: the message that tells the user why logging stopped.
    const std::string& FailureMessage() const { return failure; }
    const std::string& FileName() const { return name; }

private:
    std::string name;
    bool on = false;
    std::string failure;
};
