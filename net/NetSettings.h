#pragma once
// Where the update client connects, which key an update must be signed with,
// and the maker's web site. Read from "network.cfg" in the working folder
// (lines "key = value"; unknown keys and broken lines are ignored), so the
// program and the updater, which runs in the same folder, agree on them.

#include <string>

struct NetSettings {
    static const char* const FILE_NAME;  // "network.cfg"
    static const char* const DEFAULT_SERVER;
    static constexpr int DEFAULT_PORT = 3000;
    // The maker's update signing key (Ed25519, hex).
    static const char* const DEFAULT_PUBLIC_KEY;
    static const char* const DEFAULT_WEB_SITE;

    std::string server = DEFAULT_SERVER;
    int port = DEFAULT_PORT;
    std::string publicKey = DEFAULT_PUBLIC_KEY;
    std::string webSite = DEFAULT_WEB_SITE;

    // The settings of `folder` (the working folder when empty); defaults for
    // whatever the file does not give.
    static NetSettings Load(const std::string& folder = "");
    // Writes every value to `folder`'s file (tests set up a program folder).
    bool Save(const std::string& folder = "") const;
};
