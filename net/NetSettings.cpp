/*
 * Reads and writes the settings file in a program folder as "key = value" lines. Load starts from
 * the defaults and replaces a field only for one of the four known keys with a non-empty value;
 * Save writes all four fields back.
 */
#include "net/NetSettings.h"

#include <cstdlib>
#include <fstream>

const char* const NetSettings::FILE_NAME = "network.cfg";
const char* const NetSettings::DEFAULT_WEB_SITE = "http://www.korvadin.org";

namespace {

std::string PathIn(const std::string& folder) {
    return folder + "/" + NetSettings::FILE_NAME;
}

std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    // "  host \r" gives "host"; the '\r' is trimmed, so files with CRLF line ends read the same.
    return text.substr(first, last - first + 1);
}

// The line without its comment: from a "#" that begins the line or follows a
// blank or a tab. A "#" inside a value, as in a web address, stays.
std::string WithoutComment(const std::string& line) {
    for (size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1))
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') return line.substr(0, at);
    return line;
}

}  // namespace

NetSettings NetSettings::Load(const std::string& folder) {
    NetSettings settings;
    settings.folder = folder;
    // A missing file makes the first getline fail, so the defaults come back with only the folder
    // set.
    std::ifstream file(PathIn(folder));
    std::string line;
    while (std::getline(file, line)) {
        line = WithoutComment(line);
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        // "port =" keeps the default 3000, as does a line for any other key.
        if (value.empty()) continue;
        if (key == "server") {
            settings.server = value;
        } else if (key == "port") {
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            // Only a whole decimal number in 1..65535 is taken: "80x" stops `end` at 'x' and
            // "70000" is out of range, so both keep the previous port.
            if (end && *end == '\0' && port > 0 && port < 65536) settings.port = int(port);
        } else if (key == "publicKey") {
            settings.publicKey = value;
        } else if (key == "webSite") {
            settings.webSite = value;
        }
    }
    return settings;
}

bool NetSettings::Save(const std::string& folder) const {
    std::ofstream file(PathIn(folder), std::ios::trunc);
    file << "server = " << server << "\nport = " << port << "\npublicKey = " << publicKey
         << "\nwebSite = " << webSite << "\n";
    // False when the file could not be opened or a write failed.
    return bool(file);
}
