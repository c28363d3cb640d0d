/*
 * Reads port names through any client object, closes ports without throwing, and compares two
 * listings to find ports this program added.
 */
#include "devices/MidiPortList.h"

#include <algorithm>
#include <iostream>

std::vector<std::string> ListPortNames(MidiClient& client) {
    std::vector<std::string> names;
    const unsigned int count = client.PortCount();
    for (unsigned int i = 0; i < count; ++i) {
        try {
            std::string name = client.PortName(i);
            // Empty names are skipped, so an index into the result is not always the port's
            // number.
            if (!name.empty()) {
                names.push_back(name);
            }
        } catch (const RtMidiError& error) {
            error.printMessage();
        } catch (const std::exception& error) {
            std::cerr << error.what() << '\n';
        }
    }
    return names;
}

void ClosePortQuietly(MidiClient& client) {
    try {
        client.ClosePort();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
    }
}

namespace {

bool HasPortPart(const std::string& name, const std::vector<std::string>& portNames) {
    for (const std::string& port : portNames) {
        // With port "out", "prog:out" matches (end is the name's end) and "prog:out 130:0" matches
        // (a space follows), but "prog:output" does not.
        const std::string part = ":" + port;
        const std::size_t at = name.find(part);
        if (at == std::string::npos) {
            continue;
        }
        const std::size_t end = at + part.size();
        if (end == name.size() || name[end] == ' ') {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> NewPortNames(const std::vector<std::string>& before,
                                      const std::vector<std::string>& after,
                                      const std::vector<std::string>& portNames) {
    std::vector<std::string> unmatched = before;
    std::vector<std::string> found;
    for (const std::string& name : after) {
        // Erasing each match counts duplicates: before {"a"}, after {"a","a"} leaves the second
        // "a" as a candidate.
        auto old = std::find(unmatched.begin(), unmatched.end(), name);
        if (old != unmatched.end()) {
            unmatched.erase(old);
        } else if (HasPortPart(name, portNames)) {
            found.push_back(name);
        }
    }
    return found;
}
