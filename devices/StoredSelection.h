#pragma once
// What the data file keeps of a device selection. Normally that is the
// devices that opened. When the sound server did not answer, nothing opened
// and nothing is known of the devices asked for: the data file keeps them as
// asked, so that a start on a stopped server does not lose the drummer's
// devices for the next start.

#include <string>
#include <vector>

class StoredSelection {
public:
    // The server answered the selection: what opened is what is kept.
    void Answered() {
        unanswered = false;
        asked.clear();
    }
    // The server did not answer: `names` are kept as they were asked for.
    void Unanswered(const std::vector<std::string>& names) {
        unanswered = true;
        asked = names;
    }
    const std::vector<std::string>& ToStore(const std::vector<std::string>& opened) const {
        return unanswered ? asked : opened;
    }

private:
    bool unanswered = false;
    std::vector<std::string> asked;
};
